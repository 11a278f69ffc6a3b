#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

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

using Store = std::map<std::string, std::string>;

/// What the running game has committed to its store, read beside it as another reader would (read-only);
/// nothing when the file could not be read whole at that moment.
std::optional<Store> committed(const std::string& file) {
    std::optional<Store> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, coalesce(int_value, text_value) FROM prefs", -1, &st, nullptr) ==
            SQLITE_OK) {
            out.emplace();
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                (*out)[k ? k : ""] = v ? v : "";
            }
            if (rc != SQLITE_DONE) out.reset();
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

std::string valueOf(const Store& store, const std::string& key) {
    const auto found = store.find(key);
    return found == store.end() ? "" : found->second;
}

long long gamesIn(const Store& store) { return std::atoll(valueOf(store, "NUMBEROFGAMES").c_str()); }

/// How many times the game has started on this data folder.
int startsIn(const std::string& log) {
    int n = 0;
    for (std::size_t at = log.find(" starting"); at != std::string::npos; at = log.find(" starting", at + 1)) ++n;
    return n;
}

/// A moment of a launch as its store shows it, from the store as the launch found it and as it is now.
using Moment = std::function<bool(const Store& atLaunch, const Store& now)>;

/// Waits until the launched game has started and its store shows `moment`; how long that took, or nothing
/// when the game ended first or never got there (the deadline is a safety net only).
std::optional<std::chrono::steady_clock::duration> waitFor(const e2e::Run& run, const std::string& file,
                                                           int startsBefore, const Store& atLaunch,
                                                           const Moment& moment) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    // The store is read only once the game has opened it, so that no reader stands in its way.
    std::optional<std::chrono::steady_clock::time_point> startedAt;
    while (run.running() && std::chrono::steady_clock::now() < deadline) {
        if (!startedAt) {
            if (startsIn(run.log()) > startsBefore) startedAt = std::chrono::steady_clock::now();
        } else if (const auto now = committed(file); now && moment(atLaunch, *now)) {
            return std::chrono::steady_clock::now() - *startedAt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

/// A store with coins for the shopping trip, past the tutorial.
void seedStore(e2e::Run& run) { run.seedStore({{"SPECIALPOINTS", 400}, {"TUTORIALSHOWN", 1}}); }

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
    // Each kill waits for a moment the store shows, then lands at random up to as long again as that took:
    // however fast this build runs, every shopping trip is cut after it bought (or, with its planes owned,
    // flew) and every game on autopilot in its first, second or third run.
    const Moment boughtOrFlew = [](const Store& from, const Store& now) {
        return valueOf(now, "BOUGHTITEMS") != valueOf(from, "BOUGHTITEMS") || gamesIn(now) != gamesIn(from);
    };
    std::mt19937 random(14);
    Records last = check(store);
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const bool play = kill % 2 == 0;
        const std::optional<Store> atLaunch = committed(store);
        ASSERT_TRUE(atLaunch) << "the store reads between launches";
        const int before = startsIn(run.log());
        Moment moment = boughtOrFlew;
        if (play) {
            const long long runs = std::uniform_int_distribution<long long>(1, 3)(random);
            moment = [runs](const Store& from, const Store& now) { return gamesIn(now) - gamesIn(from) >= runs; };
            run.launch({"--autopilot", "--frames", "100000000", "--fixed-dt", "0.05", "--seed", std::to_string(kill)});
        } else {
            // The trip's clicks are placed for the shop: with a kept run the menu also offers WATCH BEST, where
            // a click the menu takes before the shop opens would start a watch, and a watch buys nothing.
            std::filesystem::remove_all(run.dataDir() + "/replays");
            run.launch({"--frames", "100000000", "--input-script", shopping});
        }
        const auto took = waitFor(run, store, before, *atLaunch, moment);
        if (!took) {
            // How the launch ended says whether it hung or died, and a sanitizer's report is on its stderr.
            const std::string how =
                run.running() ? std::string("it still runs")
                              : "it ended with " + std::to_string(run.wait()) + ", stderr:\n" + run.stderrText();
            FAIL() << (play ? "the autopilot began no run" : "the shopping trip neither bought nor flew") << "; " << how
                   << "\nthe log since this launch:\n"
                   << run.log().substr(std::min(run.log().rfind(" starting"), run.log().size()));
        }
        const auto spread = std::chrono::duration_cast<std::chrono::microseconds>(*took).count();
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<long long>(0, spread)(random)));
        ::kill(run.pid(), SIGKILL);
        ASSERT_EQ(run.wait(), 128 + SIGKILL) << run.stderrText();

        const Records now = check(store);
        EXPECT_GE(now.highScore, last.highScore);
        EXPECT_GE(now.lifetimeScore, last.lifetimeScore);
        EXPECT_GE(now.games, last.games);
        EXPECT_GE(now.bought.size(), last.bought.size()) << "a plane bought stays bought";
        if (play)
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
