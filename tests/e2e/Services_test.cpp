#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Harness.h"

namespace {

// The main menu's rate button: right of the shop button, low on the 540x960 game area.
const std::string kPressRate = R"([
    {"frame": 90, "type": "press", "x": 370, "y": 240},
    {"frame": 93, "type": "release", "x": 370, "y": 240}
])";

// The rate button leads to the game's page in the software centre when one takes appstream addresses, else to
// the project's page; never to a phone's store. A headless run only records the address.
TEST(EndToEndServices, TheRateButtonOpensTheSoftwareCentreOrElseTheProjectsPage) {
    struct Row {
        const char* what;
        const char* desktopEntry;  ///< in the data folders the desktop searches; empty: none
        const char* address;
    };
    const std::vector<Row> rows = {
        {"a software centre", "[Desktop Entry]\nName=Software\nMimeType=x-scheme-handler/appstream;\n",
         "appstream:org.verdaxskies.VerdaxSkies"},
        {"a program for other addresses only", "[Desktop Entry]\nName=Web\nMimeType=x-scheme-handler/https;\n",
         "https://verdaxskies.org/"},
        {"no program at all", "", "https://verdaxskies.org/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        e2e::Run run;
        if (*row.desktopEntry) run.write("share/applications/centre.desktop", row.desktopEntry);
        run.environment = {"XDG_DATA_DIRS=" + run.path("share"), "XDG_DATA_HOME=" + run.path("home")};
        const std::string report = run.path("r.json");
        ASSERT_EQ(
            run.start({"--frames", "150", "--input-script", run.write("rate.json", kPressRate), "--report", report}), 0)
            << run.stderrText();
        const auto r = run.report(report);
        EXPECT_EQ(r["services"]["lastAddressOpened"], row.address);
        EXPECT_EQ(r["services"]["rate"]["state"], "REMIND");
    }
}

TEST(EndToEndServices, TheStandInAnswersAsAnSdkAndTheLeaderboardSignsIn) {
    e2e::Run run;
    const std::string report = run.path("r.json");
    ASSERT_EQ(run.start({"--frames", "150", "--report", report}), 0) << run.stderrText();
    const auto r = run.report(report);
    EXPECT_TRUE(r["services"]["leaderboard"]["signedIn"]);
    EXPECT_EQ(r["services"]["ads"]["mode"], "normal");
    const std::string log = run.log();
    EXPECT_NE(log.find("advertisingId  False The advertising identifier is not available on this platform"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("HandleRewardBasedVideoLoaded event received"), std::string::npos) << log;
}

TEST(EndToEndServices, AdsThatFailToLoadAreAskedForAgainLaterEachTime) {
    e2e::Run run;
    const std::string report = run.path("r.json");
    ASSERT_EQ(run.start({"--ads", "fail", "--frames", "400", "--report", report}), 0) << run.stderrText();
    const std::string log = run.log();
    EXPECT_NE(log.find("HandleRewardBasedVideoFailedToLoad event received with message: No fill"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Requesting the rewarded video again in 1 s"), std::string::npos) << log;
    EXPECT_NE(log.find("Requesting the rewarded video again in 2 s"), std::string::npos) << log;
    EXPECT_EQ(log.find("HandleRewardBasedVideoLoaded event received"), std::string::npos) << log;
    const auto r = run.report(report);
    EXPECT_EQ(r["services"]["ads"]["mode"], "fail");
    // In 6.7 s of game time: the first load and retries after 1 s and 2 s, not one per frame.
    EXPECT_EQ(r["services"]["ads"]["rewardedLoads"], 3);
}

/// The pacing and closing lines of the log, in order.
std::vector<std::string> adLines(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const auto text = line.find("] ") != std::string::npos ? line.substr(line.find("] ") + 2) : line;
        if (text.find("calls for interstitial to show") != std::string::npos || text == "Interstitial Closed" ||
            text.find("interstitial but ads are not enabled") != std::string::npos)
            out.push_back(text);
    }
    return out;
}

/// The autopilot's play in long frames (each run takes its one more chance), stopped in its seventh run: six
/// game overs behind it; its report is the run's "r.json". The frames that takes are read from the runs
/// themselves: each try aims at the middle of the seventh run at the pace its report shows, between the tries
/// known to stop before it and after it, so a change of pace moves the budget, not the outcome. `flags` go
/// to every try.
std::unique_ptr<e2e::Run> intoTheSeventhRun(const std::vector<std::string>& flags = {}) {
    int frames = 1000, before = 0, after = 1'000'000;  // the last bound, a cap
    std::string tries;
    for (int attempt = 0; attempt < 12; ++attempt) {
        auto run = std::make_unique<e2e::Run>();
        const std::string report = run->path("r.json");
        std::vector<std::string> args = {"--autopilot",          "--fixed-dt", "0.25", "--frames",
                                         std::to_string(frames), "--report",   report};
        args.insert(args.end(), flags.begin(), flags.end());
        if (run->start(args) != 0) {
            ADD_FAILURE() << run->stderrText();
            return nullptr;
        }
        const auto r = run->report(report);
        const int begun = r["records"]["numberOfGames"].get<int>();
        const bool inPlay = r["gameState"] == "game";
        if (begun == 7 && inPlay) return run;
        tries += fmt::format(" {} frames: {} runs begun, {};", frames, begun, r["gameState"].get<std::string>());
        (begun < 7 ? before : after) = frames;
        // A try is taken to be half way through a run in play, and at the end of one that is over.
        const double runs = begun - (inPlay ? 0.5 : 0.0);
        frames = runs > 0 ? static_cast<int>(frames * 6.5 / runs) : frames * 4;
        if (frames <= before || frames >= after) frames = (before + after) / 2;
    }
    ADD_FAILURE() << "no try stopped in the seventh run:" << tries;
    return nullptr;
}

// Six game overs on autopilot, stopped in the seventh run. The desktop shows no banner and no interstitial; with
// every format chosen, as on a phone, one banner a run and every third game over's interstitial.
TEST(EndToEndServices, SixGamesShowNoForcedAdsOnTheDesktopAndTwoInterstitialsWithEveryFormat) {
    struct Row {
        const char* what;
        std::vector<std::string> flags;
        const char* bannerAndInterstitialNetwork;
        int bannerShows;
        int interstitialShows;
    };
    const std::vector<Row> rows = {
        {"desktop", {}, "none", 0, 0},
        {"every format", {"--ads-everywhere"}, "admob", 7, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto run = intoTheSeventhRun(row.flags);
        ASSERT_TRUE(run);
        const auto r = run->report(run->path("r.json"));
        const auto& ads = r["services"]["ads"];
        ASSERT_EQ(ads["interstitialRequests"], 6);
        EXPECT_EQ(ads["networks"]["banner"], row.bannerAndInterstitialNetwork);
        EXPECT_EQ(ads["networks"]["interstitial"], row.bannerAndInterstitialNetwork);
        EXPECT_EQ(ads["networks"]["rewardedVideo"], "admob") << "the videos the player asks for stay";
        // The pacing counts on either way; only a chosen network shows, and closes, what it lets through.
        std::vector<std::string> pacing{"1/3 calls for interstitial to show", "2/3 calls for interstitial to show",
                                        "3/3 calls for interstitial to show: COMPLETED. Calling Interstitial"};
        if (row.interstitialShows > 0) pacing.push_back("Interstitial Closed");
        std::vector<std::string> expected = pacing;
        expected.insert(expected.end(), pacing.begin(), pacing.end());
        EXPECT_EQ(adLines(run->log()), expected);
        EXPECT_EQ(ads["interstitialShows"], row.interstitialShows);
        EXPECT_EQ(ads["interstitialCloses"], row.interstitialShows);
        EXPECT_EQ(ads["bannerShows"], row.bannerShows) << "one banner per run, or none";
        EXPECT_EQ(r["services"]["leaderboard"]["reports"], 6) << "every ended run, once";
        EXPECT_EQ(r["services"]["leaderboard"]["entries"].size(), 6u);
    }
}

// An older build or a hand made the leaderboard's table without NOT NULL, and left cells empty.
TEST(EndToEndServices, ALeaderboardWithEmptyCellsStillGivesAReportAndTakesNewScores) {
    e2e::Run run;
    std::filesystem::create_directories(run.dataDir());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((run.dataDir() + "/leaderboard.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE leaderboard_scores (id INTEGER PRIMARY KEY, board TEXT, player TEXT,"
                           " score INTEGER, reported_at INTEGER);"
                           "INSERT INTO leaderboard_scores VALUES (1, 'verdax_skies_best_runs', NULL, 900, NULL);"
                           "INSERT INTO leaderboard_scores VALUES (2, 'verdax_skies_best_runs', 'ann', 800, NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    const std::string report = run.path("r.json");
    ASSERT_EQ(run.start({"--autopilot", "--fixed-dt", "0.25", "--frames", "400", "--report", report}), 0)
        << run.stderrText();
    const auto r = run.report(report);
    const auto& board = r["services"]["leaderboard"];
    ASSERT_GE(board["entries"].size(), 3u) << board.dump();
    EXPECT_EQ(board["entries"][0]["player"], "");
    EXPECT_EQ(board["entries"][1]["player"], "ann");
    EXPECT_GE(board["reports"], 3) << "the runs' scores are stored beside the old rows";
    const std::string log = run.log();
    const std::string warning = "holds rows without a player, a score or a date; they read as empty";
    const auto first = log.find(warning);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(warning, first + 1), std::string::npos) << "one warning";
}

}  // namespace
