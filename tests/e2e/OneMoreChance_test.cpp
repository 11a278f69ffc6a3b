#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Harness.h"
#include "ScriptEvents.h"

namespace {

using e2e::click;
using e2e::key;

// Positions in the 540x960 game area (origin bottom-left), from the layouts at half the reference size.
constexpr const char* kPlay = R"("x": 270, "y": 380)";      // main menu: play
constexpr const char* kContinue = R"("x": 270, "y": 500)";  // one more chance: watch the video
constexpr const char* kNoThanks = R"("x": 270, "y": 375)";  // one more chance: no thanks
constexpr const char* kBeside = R"("x": 270, "y": 150)";    // one more chance: below the card, on its shade

int count(const std::string& text, const std::string& line) {
    int n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

// With this seed the plane, flown straight from the menu's play at frame 40, is hit at frame 375; the offer
// follows the one-second game-over delay and has popped in by frame 470. The house video runs 5 s.
constexpr int kSeed = 7;
constexpr int kOfferShown = 470;

/// The controller's B for one frame.
std::string padB(int frame) {
    return fmt::format(R"({{"frame": {}, "type": "padbutton", "button": "b", "pressed": true}}, )"
                       R"({{"frame": {}, "type": "padbutton", "button": "b", "pressed": false}})",
                       frame, frame + 1);
}

struct Outcome {
    const char* what;
    std::vector<std::string> flags;
    std::string events;  ///< after the menu's play
    int frames;
    bool runGoesOn;  ///< the plane flies again; otherwise the game-over screen shows
    bool offered = true;
};

bool hasButton(const nlohmann::json& report, const std::string& label) {
    for (const auto& b : report["screens"]["buttons"])
        if (b["label"] == label) return true;
    return false;
}

TEST(EndToEndOneMoreChance, EachAnswerToTheOfferEndsOrContinuesTheRunOnce) {
    const std::vector<Outcome> outcomes = {
        // Watched to the end (5 s of video), then closed with Escape as a player collects the reward.
        {"watched",
         {},
         fmt::format("{}, {}", click(kOfferShown, kContinue), key(kOfferShown + 320, "escape")),
         860,
         true},
        {"closed early",
         {},
         fmt::format("{}, {}", click(kOfferShown, kContinue), key(kOfferShown + 100, "escape")),
         700,
         false},
        {"declined", {}, click(kOfferShown, kNoThanks), 620, false},
        // Each way out shows the game over at once: well before the countdown would have run out.
        {"declined with Escape", {}, key(kOfferShown, "escape"), kOfferShown + 30, false},
        {"declined with the controller's B", {}, padB(kOfferShown), kOfferShown + 30, false},
        {"declined by a press beside the card", {}, click(kOfferShown, kBeside), kOfferShown + 30, false},
        {"declined with every ad format", {"--ads-everywhere"}, click(kOfferShown, kNoThanks), 620, false},
        {"timed out", {}, "", 860, false},
        {"no video to show", {"--ads", "fail"}, "", 620, false, false},
    };
    for (const Outcome& o : outcomes) {
        SCOPED_TRACE(o.what);
        e2e::Run run;
        run.seedStore({{"TUTORIALSHOWN", 1}});
        const std::string events =
            o.events.empty() ? click(40, kPlay) : fmt::format("{}, {}", click(40, kPlay), o.events);
        const std::string script = run.write("s.json", fmt::format("[{}]", events));
        const std::string report = run.path("r.json");
        std::vector<std::string> flags = {
            "--frames", std::to_string(o.frames), "--seed", std::to_string(kSeed), "--input-script", script, "--report",
            report};
        flags.insert(flags.end(), o.flags.begin(), o.flags.end());
        ASSERT_EQ(run.start(flags), 0) << run.stderrText();
        const auto r = run.report(report);
        const std::string log = run.log();
        EXPECT_EQ(count(log, "One more chance offered"), o.offered ? 1 : 0) << log;
        EXPECT_EQ(r["records"]["numberOfGames"], 1) << "one run, whatever the answer";
        if (o.runGoesOn) {
            EXPECT_EQ(r["gameState"], "game");
            EXPECT_EQ(r["screens"]["activeScreen"], "inGame");
            EXPECT_EQ(r["plane"]["exists"], true);
            EXPECT_EQ(r["services"]["leaderboard"]["reports"], 0) << "the run has not ended";
            EXPECT_EQ(r["services"]["ads"]["interstitialRequests"], 0);
            EXPECT_EQ(count(log, "One more chance taken: the run goes on"), 1);
        } else {
            EXPECT_EQ(r["gameState"], "gameover");
            EXPECT_EQ(r["screens"]["activeScreen"], "gameOver");
            EXPECT_EQ(r["services"]["leaderboard"]["reports"], 1) << "the ended run, once";
            EXPECT_EQ(r["services"]["ads"]["interstitialRequests"], 1);
            EXPECT_EQ(count(log, "One more chance taken"), 0);
            // An hour without ads is offered only where ads come unasked.
            const bool forcedAds = !o.flags.empty() && o.flags[0] == "--ads-everywhere";
            EXPECT_EQ(hasButton(r, "NO ADS 1H"), forcedAds);
        }
        if (o.flags.empty() && o.events.empty()) {
            EXPECT_EQ(count(log, "One more chance not taken in time"), 1);
        }
    }
}

// The plane comes back where it was hit, shielded, with the missiles around it gone; a second loss in the
// same run ends it without another offer.
TEST(EndToEndOneMoreChance, TheRunGoesOnWhereThePlaneWasLostAndOnlyOnce) {
    e2e::Run before;
    before.seedStore({{"TUTORIALSHOWN", 1}});
    const std::string play = fmt::format("[{}]", click(40, kPlay));
    ASSERT_EQ(before.start({"--frames", "374", "--seed", std::to_string(kSeed), "--input-script",
                            before.write("s.json", play), "--report", before.path("r.json")}),
              0);
    const auto lastSeen = before.report(before.path("r.json"))["plane"];
    ASSERT_EQ(lastSeen["exists"], true) << "the plane is hit a frame later";

    e2e::Run run;
    run.seedStore({{"TUTORIALSHOWN", 1}});
    const std::string events =
        fmt::format("[{}, {}, {}]", click(40, kPlay), click(kOfferShown, kContinue), key(kOfferShown + 320, "escape"));
    const std::string script = run.write("s.json", events);
    const std::string back = run.path("back.json");
    ASSERT_EQ(run.start({"--frames", "812", "--seed", std::to_string(kSeed), "--input-script", script, "--report", back,
                         "--screenshot", "811:" + run.path("back.png")}),
              0)
        << run.stderrText();
    const auto r = run.report(back);
    ASSERT_EQ(r["plane"]["exists"], true);
    EXPECT_EQ(r["plane"]["invulnerable"], true) << "shielded for its first seconds";
    const auto& p = r["plane"]["position"];
    const auto& q = lastSeen["position"];
    const double apart = std::hypot(p[0].get<double>() - q[0].get<double>(), p[2].get<double>() - q[2].get<double>());
    EXPECT_LT(apart, 3.0) << "back where it was lost, having flown half a second since at 5 units a second";
    EXPECT_NEAR(r["plane"]["heading"].get<double>(), lastSeen["heading"].get<double>(), 30.0);
    ASSERT_TRUE(run.png(run.path("back.png")));

    // Flown straight on, the plane is hit again: the run ends, no second offer.
    const std::string later = run.path("later.json");
    ASSERT_EQ(
        run.start({"--frames", "2400", "--seed", std::to_string(kSeed), "--input-script", script, "--report", later}),
        0);
    const auto end = run.report(later);
    const std::string log = run.log();
    EXPECT_EQ(end["gameState"], "gameover") << "flown straight, the plane is caught again";
    EXPECT_EQ(count(log, "One more chance offered"), 2) << "once in each of the two sessions: " << log;
    EXPECT_EQ(end["services"]["leaderboard"]["reports"], 1);
}

}  // namespace
