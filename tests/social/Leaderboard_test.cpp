/*
 * Checks how finished runs become leaderboard entries: when a run is reported, under which player
 * name it is kept, how the screen lists it and how the table survives in a file. All tests but the
 * last build the whole game scene with loadGame(), drive the shared ScoreHandler,
 * VerdaxGameManager and Leaderboard instances, and read the outcome back from the static
 * GamesServices. The end of a run plays out over later frames, so endRun() and declined() let time
 * pass before anything is checked.
 */
#include <ctime>

#include "game/rules/ScoreHandler.h"
#include "game/rules/VerdaxGameManager.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/GamesServices.h"
#include "scene/GameScene.h"
#include "tests/support/ServicesFixture.h"

namespace {

class LeaderboardTest : public test::ServicesFixture {
protected:
    /// The game's own scene: run core and services.
    void loadGame() {
        // Replaces the empty scene made by the fixture's SetUp(). The settling gives start-up
        // answers, such as the sign-in that the first test expects right away, two frames to
        // arrive.
        scene = std::make_unique<engine::Scene>(*context, buildGameScene);
        scene->load();
        settle();
    }
    const std::string board() { return Leaderboard::instance->leaderboardIdToUse; }
    // Sets the score directly instead of playing for it, then runs 0.1 s past the delay so that
    // the delayed part of GameOver() is over. With the default delay that is 1.1 s, or 55 frames
    // of 0.02 s, plus two more from settle().
    void endRun(std::int32_t score, float delay = 1.0f) {
        ScoreHandler::instance->score = score;
        VerdaxGameManager::instance->GameOver(delay);
        seconds(delay + 0.1f);
        settle();
    }
};

TEST_F(LeaderboardTest, EveryRunIsReportedOnceEvenWhenOneMoreChanceIsDeclined) {
    loadGame();
    EXPECT_TRUE(Leaderboard::instance->isLogged);
    auto& gm = *VerdaxGameManager::instance;
    const auto declined = [&] {
        gm.EndRunWithoutOneMoreChance();
        seconds(0.1f);
        settle();
    };
    gm.StartGame();
    endRun(42);
    EXPECT_EQ(engine::GamesServices::reportCount(board()), 0) << "one more chance is offered first";
    declined();
    EXPECT_EQ(engine::GamesServices::reportCount(board()), 1);
    // The interstitial counter moves together with the report, so it is a second sign that the end
    // of the run was handled exactly once.
    EXPECT_EQ(AdNetworksManager::interstitialCalls, 1);
    // The game-over routine run again for the same run reports and counts nothing more.
    endRun(42, 0.0f);
    EXPECT_EQ(engine::GamesServices::reportCount(board()), 1);
    EXPECT_EQ(AdNetworksManager::interstitialCalls, 1);
    gm.StartGame();
    endRun(7);
    declined();
    EXPECT_EQ(engine::GamesServices::reportCount(board()), 2);
    EXPECT_EQ(AdNetworksManager::interstitialCalls, 2);
    const auto top = engine::GamesServices::topScores(board());
    // Two rows and not three: the repeated game over with 42 left no row of its own, and the later
    // 7 does not lower the best.
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].score, 42);
    EXPECT_EQ(engine::GamesServices::best(board()), 42);
}

TEST_F(LeaderboardTest, AReloadKeepsTheSignedInLeaderboardAndScoresWithoutSignIn) {
    loadGame();
    auto* first = Leaderboard::instance.get();
    scene->requestReload();
    frames(2);
    // The signed-in object must outlive the reload, and the one built by the second run of
    // buildGameScene must not stay beside it: same pointer, one instance.
    EXPECT_EQ(Leaderboard::instance.get(), first);
    EXPECT_EQ(scene->all<Leaderboard>().size(), 1u);
    Leaderboard::instance->isLogged = false;  // a failed sign-in does not stop reports
    Leaderboard::instance->reportScore(3);
    EXPECT_EQ(engine::GamesServices::reportCount(board()), 1);
}

TEST_F(LeaderboardTest, TheScreenShowsRankNameScoreAndDateOfTheTopScoresAndThePlayersBest) {
    loadGame();
    Leaderboard::instance->reportScore(7);  // before a name was chosen: the login name
    const std::string login = engine::GamesServices::localPlayer();
    EXPECT_FALSE(login.empty());
    engine::PrefsStore::setString("settingPlayerName", "  Ada  ");
    // With the 7 from before this makes four rows, 900, 40, 7 and 5, which is why "4." is looked
    // for below. The blanks around the stored name must be gone by then.
    for (std::int64_t s : {5, 900, 40}) Leaderboard::instance->reportScore(s);
    Leaderboard::instance->showLeaderboard();
    frames(1);
    auto screen = scene->find("LeaderboardScreen");
    ASSERT_TRUE(screen);
    std::vector<std::string> lines;
    for (auto* t : screen->getAllInChildren<engine::Text>()) lines.push_back(t->text);
    auto has = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) != lines.end(); };
    EXPECT_TRUE(has("Leaderboard"));
    for (const char* cell : {"#", "NAME", "SCORE", "DATE", "1.", "4.", "Ada", "900"}) EXPECT_TRUE(has(cell)) << cell;
    EXPECT_TRUE(has(login));
    char today[16];
    const std::time_t now = std::time(nullptr);
    // Local time, since the screen has to show the player's own calendar day. Ten characters and
    // the terminator fit the 16 bytes.
    std::strftime(today, sizeof today, "%Y-%m-%d", std::localtime(&now));
    EXPECT_TRUE(has(today));
    EXPECT_TRUE(has("Your best: 900"));
    for (auto* b : screen->getAllInChildren<engine::Button>())
        if (b->object().name == "LeaderboardClose") b->click();
    frames(1);
    EXPECT_FALSE(scene->find("LeaderboardScreen"));
}

TEST_F(LeaderboardTest, AStoredNameReachesTheBoardPrintableAndCutLikeTheSettingsKeepIt) {
    loadGame();
    const std::string login = engine::GamesServices::localPlayer();
    struct Case {
        std::string stored;
        std::string onTheBoard;
    };
    // Control characters inside a name go while the printable rest of their sequence stays, outer
    // blanks and non-printing bytes go, and 30 letters are cut to 20.
    const Case cases[] = {
        {"Ace\n\x1b[31mred", "Ace[31mred"},
        {"  \xff\xC2\x9B"
         "Bob\xE2\x80\xAE  ",
         "Bob"},
        {"\n\t\x1b", login},  // nothing printable left: the login name
        {std::string(30, 'z'), std::string(20, 'z')},
    };
    std::int64_t score = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onTheBoard);
        engine::PrefsStore::setString("settingPlayerName", c.stored);
        EXPECT_EQ(engine::GamesServices::localPlayer(), c.onTheBoard);
        // Each case scores one more than the last, 101 to 104, so the single top row read below is
        // the entry just made.
        Leaderboard::instance->reportScore(++score);
        settle();
        const auto top = engine::GamesServices::topScores(board(), 1);
        ASSERT_EQ(top.size(), 1u);
        EXPECT_EQ(top[0].player, c.onTheBoard);
    }
}

TEST_F(LeaderboardTest, ScoresLiveInTheirOwnTableInTheDataFolder) {
    test::PrefsTempDir dir;
    engine::GamesServices::open(dir.file("leaderboard.sqlite"));
    engine::GamesServices::reportScore(12, "board", nullptr);
    engine::GamesServices::close();
    // Closing and opening again makes the 12 come from the file and not from memory.
    engine::GamesServices::open(dir.file("leaderboard.sqlite"));
    EXPECT_EQ(engine::GamesServices::best("board"), 12);
    // A folder that cannot hold the file keeps the session's scores in memory.
    engine::GamesServices::open("/proc/verdax/leaderboard.sqlite");
    engine::GamesServices::reportScore(8, "board", nullptr);
    // 8 and not 12: the scores of the file opened before do not leak into the fallback table.
    EXPECT_EQ(engine::GamesServices::best("board"), 8);
}

}  // namespace
