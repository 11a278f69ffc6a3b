#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Harness.h"
#include "ScriptEvents.h"

namespace {

using e2e::click;
using e2e::dragOnePlane;

// Shop positions in the 540x960 game area (origin bottom-left), as the shop's own tests use them.
constexpr const char* kMenuShop = R"("x": 170, "y": 240)";
constexpr const char* kUnlock = R"("x": 270, "y": 165)";
constexpr const char* kBack = R"("x": 70, "y": 795)";

struct Records {
    long long highScore = 0, lifetimeScore = 0, games = 0, coins = 0;
    std::string bought;
    /// Coins plus what the planes bought cost: a purchase moves coins into planes and never changes it.
    long long worth() const {
        long long w = coins;
        // The prices of every plane on sale: the script's drags reach further along the row once the
        // autopilot's runs have earned enough for a third plane (the quicker the frames, the sooner).
        for (const auto& [plane, price] :
             {std::pair{"Biplane,", 30}, std::pair{"Twin Tail,", 60}, std::pair{"Glider,", 100},
              std::pair{"Bomber,", 150}, std::pair{"Delta,", 250}})
            if (bought.find(plane) != std::string::npos) w += price;
        return w;
    }
};

/// The store as the next launch finds it: whole (integrity), and its records.
Records check(const std::string& file) {
    Records r;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    const std::map<std::string, long long*> keys = {{"HIGHSCORE", &r.highScore},
                                                    {"LIFETIMESCORE", &r.lifetimeScore},
                                                    {"NUMBEROFGAMES", &r.games},
                                                    {"SPECIALPOINTS", &r.coins}};
    sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM prefs", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (const auto found = keys.find(key); found != keys.end()) *found->second = sqlite3_column_int64(st, 1);
        if (key == "BOUGHTITEMS") r.bought = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

int startsIn(const std::string& log) {
    int n = 0;
    for (std::size_t at = log.find(" starting"); at != std::string::npos; at = log.find(" starting", at + 1)) ++n;
    return n;
}

/// A store with coins for the shopping trip, past the tutorial.
void seedStore(e2e::Run& run) { run.seedStore({{"SPECIALPOINTS", 400}, {"TUTORIALSHOWN", 1}}); }

/// Milliseconds a whole run with these flags takes in this build, start-up included.
int timed(e2e::Run& run, const std::vector<std::string>& flags) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run.start(flags), 0) << run.stderrText();
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

TEST(EndToEndKill, KilledAtRandomMomentsOfPlayAndPurchasesTheStoreStaysWholeAndRecordsNeverGoBack) {
    e2e::Run run;
    seedStore(run);
    const std::string store = run.dataDir() + "/prefs.sqlite";
    std::string moves = "[";
    for (const std::string& step : {click(40, kMenuShop), dragOnePlane(80), click(130, kUnlock), click(170, kBack),
                                    click(210, kMenuShop), dragOnePlane(250), dragOnePlane(280), click(320, kUnlock)}) {
        if (moves.size() > 1) moves += ", ";
        moves += step;
    }
    moves += "]";
    const std::string shopping = run.write("shop.json", moves);
    // The kills land anywhere in a whole shopping trip or in a few games, however fast this build runs: each
    // is timed once on a store of its own.
    e2e::Run calibration;
    seedStore(calibration);
    const int shopMs = timed(calibration, {"--frames", "400", "--input-script", calibration.write("shop.json", moves)});
    const int playMs = timed(calibration, {"--autopilot", "--fixed-dt", "0.05", "--frames", "200", "--seed", "0"});
    ASSERT_GT(check(calibration.dataDir() + "/prefs.sqlite").games, 0) << "a game starts within 200 frames";
    std::mt19937 random(14);
    Records last = check(store);
    // Thirty kills where a run is quick; fewer, down to ten, where the sanitizers make each one long.
    const int kills = 2 * std::clamp(120000 / std::max(playMs + shopMs, 1), 5, 15);
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const int before = startsIn(run.log());
        // Half the runs play on autopilot at speed, half walk the shop and buy; both are cut at any moment.
        if (kill % 2 == 0)
            run.launch({"--autopilot", "--frames", "100000000", "--fixed-dt", "0.05", "--seed", std::to_string(kill)});
        else
            run.launch({"--frames", "100000000", "--input-script", shopping});
        for (int i = 0; i < 1000 && startsIn(run.log()) == before; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const int longest = kill % 2 == 0 ? playMs : shopMs;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, longest)(random)));
        ::kill(run.pid(), SIGKILL);
        ASSERT_EQ(run.wait(), 128 + SIGKILL) << run.stderrText();

        const Records now = check(store);
        EXPECT_GE(now.highScore, last.highScore);
        EXPECT_GE(now.lifetimeScore, last.lifetimeScore);
        EXPECT_GE(now.games, last.games);
        EXPECT_GE(now.bought.size(), last.bought.size()) << "a plane bought stays bought";
        if (kill % 2 == 0)
            EXPECT_GE(now.worth(), last.worth()) << "play only earns";
        else
            EXPECT_EQ(now.worth(), last.worth()) << "no torn purchase: " << now.coins << " coins, " << now.bought;
        last = now;
    }
    for (const auto& entry : std::filesystem::directory_iterator(run.dataDir()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    EXPECT_GT(last.games, 0) << "the autopilot's games were recorded";
    EXPECT_FALSE(last.bought.empty()) << "some purchases were made before a kill";

    // And the game starts again on what was left.
    const std::string report = run.path("r.json");
    ASSERT_EQ(run.start({"--frames", "1", "--report", report}), 0) << run.stderrText();
    EXPECT_EQ(run.report(report)["records"]["numberOfGames"].get<long long>(), last.games);
}

}  // namespace
