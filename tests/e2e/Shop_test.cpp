#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "ScriptEvents.h"

namespace {

using e2e::click;
using e2e::dragOnePlane;

// Positions in the 540x960 game area (origin bottom-left), from the layouts at half the reference size.
constexpr const char* kMenuShop = R"("x": 170, "y": 240)";      // main menu: shop
constexpr const char* kMenuPlay = R"("x": 270, "y": 380)";      // main menu: play
constexpr const char* kUnlock = R"("x": 270, "y": 165)";        // shop: unlock, and fly it in the same place
constexpr const char* kBack = R"("x": 70, "y": 795)";           // shop: back
constexpr const char* kGameOverShop = R"("x": 155, "y": 175)";  // game-over screen: shop
constexpr const char* kNoThanks = R"("x": 270, "y": 375)";      // one more chance: no thanks

/// A player who has played before: the store holds coins and the tutorial has been seen.
void seedStore(e2e::Run& run, int coins) { run.seedStore({{"SPECIALPOINTS", coins}, {"TUTORIALSHOWN", 1}}); }

TEST(EndToEndShop, FromGameOverThroughTheShopIntoTheAirWithTheNewPlane) {
    e2e::Run run;
    seedStore(run, 40);
    // The plane flies straight from the menu's play at frame 40; with this seed a missile ends the run at
    // frame 375, the offer of one more chance is declined, and the game-over screen has popped in by frame 700.
    const std::string script = run.write(
        "shop.json", fmt::format("[{}, {}, {}, {}, {}, {}, {}, {}]", click(40, kMenuPlay), click(470, kNoThanks),
                                 click(700, kGameOverShop), dragOnePlane(760), click(810, kUnlock), click(850, kBack),
                                 click(890, kMenuShop), click(930, kUnlock)));
    const std::string report = run.path("r.json");
    ASSERT_EQ(
        run.start({"--frames", "1060", "--seed", "7", "--input-script", script, "--report", report, "--screenshot",
                   "764:" + run.path("drag.png"), "--screenshot", "830:" + run.path("bought.png")}),
        0)
        << run.stderrText();
    const auto r = run.report(report);
    EXPECT_EQ(r["gameState"], "game") << "fly it took off at once";
    EXPECT_EQ(r["records"]["numberOfGames"], 2);
    EXPECT_EQ(r["shop"]["chosen"], "Biplane");
    EXPECT_EQ(r["shop"]["items"][1]["owned"], true);
    EXPECT_EQ(r["records"]["specialPoints"].get<int>(), 10 + r["score"].get<int>() / 10)
        << "the price paid, points won";
    // The second run flies the plane bought and chosen in the shop.
    EXPECT_EQ(r["shop"]["flying"]["item"], "Biplane");
    EXPECT_EQ(r["shop"]["flying"]["picture"], "plane_3.svg");
    EXPECT_FLOAT_EQ(r["shop"]["flying"]["speed"].get<float>(), r["shop"]["chosenSpeed"].get<float>());
    EXPECT_FLOAT_EQ(r["shop"]["flying"]["sensivityModifier"].get<float>(), r["shop"]["chosenTurning"].get<float>());
    const auto store = run.store();
    EXPECT_EQ(store.at("BOUGHTITEMS"), "Biplane,");
    EXPECT_EQ(store.at("SHOPITEMTOUSE"), "Biplane");
    for (const char* shot : {"drag.png", "bought.png"}) {
        const auto png = run.png(run.path(shot));
        ASSERT_TRUE(png) << shot;
        EXPECT_GT(png->distinctColours(), 50u) << shot << " looks blank";
    }
}

// FLY IT: the run's first frame already flies the plane just bought, with its own picture and speed.
TEST(EndToEndShop, FlyItTakesOffWithTheNewPlaneDrawnAndAtItsOwnSpeedFromTheFirstFrame) {
    e2e::Run run;
    seedStore(run, 40);
    const std::string script =
        run.write("s.json", fmt::format("[{}, {}, {}, {}, {}, {}, {}, {}]", click(40, kMenuPlay), click(470, kNoThanks),
                                        click(700, kGameOverShop), dragOnePlane(760), click(810, kUnlock),
                                        click(850, kBack), click(890, kMenuShop), click(930, kUnlock)));
    const std::string report = run.path("r.json"), shot = run.path("first.png");
    // FLY IT is released at frame 932, which starts the run.
    ASSERT_EQ(run.start({"--frames", "933", "--seed", "7", "--input-script", script, "--report", report, "--screenshot",
                         "932:" + shot}),
              0)
        << run.stderrText();
    const auto r = run.report(report);
    ASSERT_EQ(r["gameState"], "game");
    EXPECT_EQ(r["shop"]["flying"]["picture"], "plane_3.svg");
    const double speed = r["shop"]["flying"]["speed"].get<double>();
    EXPECT_LT(speed, 0.9) << "the biplane is slower than the first plane";
    // One fixed step (0.02 s) of flight at its own speed, 5 units a second for each unit of speed.
    EXPECT_NEAR(r["plane"]["position"][2].get<double>(), speed * 5.0 * 0.02, 1e-5);
    const auto png = run.png(shot);
    ASSERT_TRUE(png);
    EXPECT_GT(png->distinctColours(), 50u);
}

// Game over, the shop, back, play: the new plane stands at the origin and is drawn in the middle of the
// screen from its first frame, the camera framing it at once instead of swooping over from the old one.
TEST(EndToEndShop, AfterTheShopTheNewPlaneIsFramedFromItsFirstFrame) {
    e2e::Run run;
    seedStore(run, 0);
    const std::string script =
        run.write("s.json", fmt::format("[{}, {}, {}, {}, {}]", click(40, kMenuPlay), click(470, kNoThanks),
                                        click(700, kGameOverShop), click(760, kBack), click(800, kMenuPlay)));
    const std::string report = run.path("r.json"), shot = run.path("first.png");
    // The run starts on the release at frame 802; the report tells the state after it.
    ASSERT_EQ(run.start({"--frames", "803", "--seed", "7", "--input-script", script, "--report", report, "--screenshot",
                         "802:" + shot}),
              0)
        << run.stderrText();
    const auto r = run.report(report);
    ASSERT_EQ(r["gameState"], "game");
    const auto& p = r["plane"]["position"];
    EXPECT_EQ(p[0], 0.0);
    EXPECT_NEAR(p[2].get<double>(), 0.1, 1e-5) << "made at the origin, one step of flight since";
    EXPECT_EQ(r["camera"]["position"], nlohmann::json::array({0.0, 30.0, 0.0})) << "over the origin at once";
    // The plane's red wings in the middle of the picture.
    const auto png = run.png(shot);
    ASSERT_TRUE(png);
    int red = 0;
    for (int y = png->height / 2 - 30; y < png->height / 2 + 30; ++y)
        for (int x = png->width / 2 - 30; x < png->width / 2 + 30; ++x) {
            const unsigned char* px = &png->rgba[static_cast<std::size_t>((y * png->width + x) * 4)];
            red += px[0] > 180 && px[1] < 100 && px[2] < 100;
        }
    EXPECT_GT(red, 20) << "the plane is drawn centred";
}

TEST(EndToEndShop, TooFewCoinsBuyNothingAndADamagedChoiceFallsBackWithOneWarning) {
    e2e::Run run;
    seedStore(run, 29);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((run.dataDir() + "/prefs.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "INSERT OR REPLACE INTO prefs VALUES ('SHOPITEMTOUSE', 1, NULL, 'Delta'),"
                 " ('BOUGHTITEMS', 1, NULL, ',,Nothing,,')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string script =
        run.write("s.json", fmt::format("[{}, {}, {}]", click(40, kMenuShop), dragOnePlane(80), click(130, kUnlock)));
    const std::string report = run.path("r.json");
    ASSERT_EQ(run.start({"--frames", "180", "--input-script", script, "--report", report}), 0) << run.stderrText();
    const auto r = run.report(report);
    EXPECT_EQ(r["gameState"], "shop");
    EXPECT_EQ(r["shop"]["middle"], "Biplane");
    EXPECT_EQ(r["shop"]["items"][1]["owned"], false);
    EXPECT_EQ(r["shop"]["chosen"], "Classic") << "a plane never bought is not flown";
    EXPECT_EQ(r["records"]["specialPoints"], 29);
    const std::string log = run.log();
    const std::string warning = "the stored plane \"Delta\" is not owned; flying \"Classic\" instead";
    const auto first = log.find(warning);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(warning, first + 1), std::string::npos) << "one warning";
    EXPECT_EQ(run.store().at("BOUGHTITEMS"), ",,Nothing,,") << "reading a save never rewrites it";
}

}  // namespace
