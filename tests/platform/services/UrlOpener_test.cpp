/*
 * Checks which addresses and folders are handed to the desktop's opener, and what is recorded,
 * logged and told when one is not. A launcher set in SetUp stands between the opener and the
 * system: it keeps the argument list and reports success, so a test can look at the exact command
 * without starting a program. Tests that need another outcome put their own launcher in its place.
 * The last test goes past the opener and starts processes directly.
 */
#include "platform/services/UrlOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/core/SafeText.h"

namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        engine::Log::startCapture();
        // The return value stands for whether the program started. Returning true here means that
        // a false from open in the address table comes from a refusal and not from a failed
        // launch.
        engine::UrlOpener::setLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    // Capture and quiet are static switches of the log and not members of the fixture, so both are
    // undone here before the next test.
    void TearDown() override {
        engine::Log::stopCapture();
        engine::Log::setQuiet(false);
    }
    engine::Context context;  // the opener's record and launcher start fresh with it
    std::vector<std::vector<std::string>> launched;
};

// Web pages, and the software centre's page of an AppStream component id.
TEST_F(UrlOpenerTest, OnlyWebAndAppStreamAddressesReachTheOpenerAsOneArgument) {
    struct Case {
        std::string url;
        bool opened;
    };
    const std::vector<Case> cases{
        {"https://www.facebook.com/verdaxskies", true},
        {"HTTP://example.com/a?b=1&c=$(id);x", true},  // shell characters are just characters
        {"https://play.google.com/store/apps/details?id=com.verdax.skies", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"https://", false},
        {"http:example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com\n--help", false},
        {"; rm -rf ~", false},
        {"", false},
        {"-https://example.com", false},
        {"appstream:org.verdaxskies.VerdaxSkies", true},
        {"APPSTREAM:org.example.App_2-beta", true},
        {"appstream:", false},
        {"appstream:org.example.App;rm -rf ~", false},
        {"appstream:org/example", false},
        {"appstream:org.example.App\n--help", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Emptied for every case, so that a launch left from the case before cannot be taken for
        // one of a refused address.
        launched.clear();
        EXPECT_EQ(engine::UrlOpener::open(c.url), c.opened);
        if (c.opened) {
            // An assertion rather than an expectation, because the next line reads the first
            // element.
            ASSERT_EQ(launched.size(), 1u);
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
            EXPECT_EQ(engine::UrlOpener::lastOpened(), c.url);
        } else {
            EXPECT_TRUE(launched.empty());
            EXPECT_TRUE(engine::Log::contains("warning: refusing to open " + engine::quoted(c.url) +
                                              ": only http, https and appstream addresses are opened"));
        }
    }
    // The table has 19 cases, of which 5 open; the count runs over the whole test and is not reset
    // by an address that opens.
    EXPECT_EQ(engine::UrlOpener::refusedCount(), 14);
}

TEST_F(UrlOpenerTest, HeadlessRunsOnlyRecord) {
    // With the recorder taken out, the success and the entry in opened() have to come from the
    // headless mode itself.
    engine::UrlOpener::setLauncher(nullptr);
    engine::UrlOpener::setHeadless(true);
    EXPECT_TRUE(engine::UrlOpener::open("https://example.com/page"));
    EXPECT_EQ(engine::UrlOpener::opened(), std::vector<std::string>{"https://example.com/page"});
    engine::UrlOpener::setHeadless(false);
}

TEST_F(UrlOpenerTest, EveryAddressOrFolderThatDoesNotOpenIsToldForThePlayerToCopy) {
    std::vector<std::string> told;
    // This callback and the launcher below hold references to locals of the test, so nothing may
    // be opened once the body has returned; TearDown touches only the log.
    engine::UrlOpener::setOnFailure([&](const std::string& address) { told.push_back(address); });
    bool starts = true;
    // Reads the flag at each call, so the same launcher first succeeds and then, once starts is
    // false, fails.
    engine::UrlOpener::setLauncher([&](const std::vector<std::string>&) { return starts; });
    EXPECT_TRUE(engine::UrlOpener::open("https://example.com/ok"));
    EXPECT_TRUE(engine::UrlOpener::openFolder("/tmp/shots"));
    EXPECT_FALSE(engine::UrlOpener::open("file:///etc/passwd"));  // refused
    EXPECT_FALSE(engine::UrlOpener::openFolder("shots"));         // not absolute
    starts = false;                                               // no opener on this desktop
    EXPECT_FALSE(engine::UrlOpener::open("https://example.com/page"));
    EXPECT_FALSE(engine::UrlOpener::openFolder("/tmp/shots"));
    // Four of the six calls fail and are told in call order, refusals and failed launches alike;
    // the two that opened leave no entry.
    EXPECT_EQ(told,
              (std::vector<std::string>{"file:///etc/passwd", "shots", "https://example.com/page", "/tmp/shots"}));
    EXPECT_TRUE(engine::Log::contains("warning: could not open the folder \"/tmp/shots\""));
}

TEST_F(UrlOpenerTest, AProgramThatCannotBeStartedIsReported) {
    // The result tells whether the program could be started: a path that does not exist gives
    // false, while true, a command that ignores its arguments, gives true.
    EXPECT_FALSE(engine::spawnDetached({"/nonexistent/verdax-opener", "https://example.com"}));
    EXPECT_TRUE(engine::spawnDetached({"true", "https://example.com; touch /tmp/verdax-should-not-exist"}));
}

}  // namespace
