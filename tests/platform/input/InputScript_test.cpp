/*
 * Parses input scripts from JSON text or a file, feeds them to the engine's Input state frame by
 * frame and asks Input what arrived. Parsing turns the text into events, or throws
 * InputScript::Error with the file's name and the problem in one line. Feeding then hands over the
 * events due by the given frame index or time, and the checks read the result from the static
 * Input functions. That state starts fresh with a Context, so the fixture keeps one alive for the
 * test. Within a frame Input::beginFrame has to come before the feed.
 */
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Context.h"

namespace {

using engine::Input;
using engine::InputScript;

// The game area the scripts' points are written for: (270, 480) is its middle, and x = 541 lies
// just past its right edge.
const engine::Vec2 kArea{540.0f, 960.0f};

class InputScriptTest : public ::testing::Test {
protected:
    engine::Context context;  // input state starts fresh with it
    // One frame as the backend runs it: edges cleared, then the script's events of that frame.
    void frame(InputScript& s, std::uint64_t index, double seconds) {
        // Presses, releases, wheel steps and typed text last one frame, so those of the frame
        // before are cleared first. Clearing after the feed would wipe out what the script has
        // just delivered.
        Input::beginFrame();
        s.feed(index, seconds);
    }
};

TEST_F(InputScriptTest, EventsArriveOnTheirFrameOrTime) {
    // The list is out of order on purpose: the event for frame 0 stands fourth, so feeding must go
    // by when an event is due and not by its place in the list.
    InputScript s = InputScript::parse(R"([
        {"frame": 2, "type": "press", "x": 100, "y": 200},
        {"frame": 3, "type": "move", "x": 120, "y": 210},
        {"time": 0.1, "type": "release", "x": 130, "y": 220},
        {"frame": 0, "type": "keydown", "key": "escape"},
        {"frame": 1, "type": "keyup", "key": "escape"},
        {"frame": 1, "type": "wheel", "steps": -2}
    ])",
                                       "s.json", kArea);
    const double dt = 1.0 / 60.0;
    frame(s, 0, 0.0);
    EXPECT_TRUE(Input::keyPressedThisFrame(engine::Key::escape));
    EXPECT_FALSE(Input::pointerHeld());
    frame(s, 1, dt);
    // The key went down in frame 0 and its keyup is due in frame 1, so it is no longer held here.
    EXPECT_FALSE(Input::keyHeld(engine::Key::escape));
    EXPECT_FLOAT_EQ(Input::wheelDelta(), -2.0f);
    frame(s, 2, 2 * dt);
    EXPECT_TRUE(Input::pointerPressedThisFrame());
    EXPECT_EQ(Input::pointerPosition(), engine::Vec2(100.0f, 200.0f));
    frame(s, 3, 3 * dt);
    EXPECT_EQ(Input::pointerPosition(), engine::Vec2(120.0f, 210.0f));
    EXPECT_TRUE(Input::pointerHeld());
    // Frames 4 and 5 start at about 0.067 s and 0.083 s, both before the release at 0.1 s, so the
    // pointer must stay down through them.
    for (std::uint64_t f = 4; f < 6; ++f) frame(s, f, static_cast<double>(f) * dt);
    EXPECT_TRUE(Input::pointerHeld()) << "0.1 s is the start of frame 6";
    frame(s, 6, 6 * dt);
    EXPECT_TRUE(Input::pointerReleasedThisFrame());
    EXPECT_TRUE(s.finished());
}

TEST_F(InputScriptTest, PointsFollowAResizedGameArea) {
    InputScript s = InputScript::parse(R"([{"frame": 0, "type": "press", "x": 270, "y": 480}])", "s.json", kArea);
    Input::beginFrame();
    // Points are scaled from the area given to parse to the one given to feed. At twice the size,
    // (270, 480) arrives as (540, 960), still the middle of the height and width in proportion.
    s.feed(0, 0.0, kArea * 2.0f);
    EXPECT_EQ(Input::pointerPosition(), engine::Vec2(540.0f, 960.0f));
}

// The autopilot holds the pointer: a script beside it gives only its keys, and its pointer events pass by.
TEST_F(InputScriptTest, WithoutThePointerOnlyKeysArrive) {
    InputScript s = InputScript::parse(R"([{"frame": 0, "type": "press", "x": 270, "y": 480},
                                           {"frame": 0, "type": "keydown", "key": "escape"}])",
                                       "s.json", kArea);
    Input::beginFrame();
    // The count is 2 although only the key reaches Input: a pointer event that is passed over
    // counts as dealt with.
    EXPECT_EQ(s.feed(0, 0.0, kArea, /*pointer=*/false), 2);
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_TRUE(Input::keyHeld(engine::Key::escape));
    EXPECT_TRUE(s.finished()) << "passed over for good, not kept for later";
}

TEST_F(InputScriptTest, MalformedScriptsAreRefusedWithTheFileAndTheProblem) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Each text has one fault, paired with a piece of the message it must give. The pieces are
    // fragments, so the wording around them may change. For the list with a good event and a bad
    // one, the message must name event 1, as events are counted from 0.
    const std::vector<Case> cases = {
        {"[{\"frame\": 1, \"type\": \"press\", ", "not valid JSON"},
        {"{\"frame\": 1}", "JSON list of events"},
        {"[3]", "event 0: an event is a JSON object"},
        {R"([{"frame": 1}])", "event 0: missing field \"type\""},
        {R"([{"frame": 1, "type": "tap", "x": 1, "y": 1}])", "unknown type \"tap\""},
        {R"([{"type": "press", "x": 1, "y": 1}])", "missing field \"frame\" (or \"time\")"},
        {R"([{"frame": 1, "time": 2, "type": "press", "x": 1, "y": 1}])", "not both"},
        {R"([{"frame": -1, "type": "press", "x": 1, "y": 1}])", "\"frame\" must not be negative"},
        {R"([{"frame": 1.5, "type": "press", "x": 1, "y": 1}])", "\"frame\" must be a whole number"},
        {R"([{"time": -0.5, "type": "press", "x": 1, "y": 1}])", "\"time\" must not be negative"},
        {R"([{"frame": 1, "type": "press", "x": 1}])", "missing field \"y\""},
        {R"([{"frame": 1, "type": "move", "x": "left", "y": 1}])", "\"x\" must be a number"},
        {R"([{"frame": 1, "type": "press", "x": 541, "y": 10}])", "outside the game area"},
        {R"([{"frame": 1, "type": "release", "x": 10, "y": -1}])", "outside the game area"},
        {R"([{"frame": 1, "type": "keydown", "key": "f2"}])", "unknown key \"f2\""},
        {R"([{"frame": 1, "type": "keyup"}])", "missing field \"key\""},
        {R"([{"frame": 1, "type": "wheel"}])", "missing field \"steps\""},
        {R"([{"frame": 1, "type": "press", "x": 1, "y": 1, "button": 2}])", "unknown field \"button\""},
        {R"([{"frame": 0, "type": "press", "x": 1, "y": 1}, {"frame": 1, "type": "bogus"}])", "event 1: unknown type"},
        {R"([{"frame": 1, "type": "padbutton", "button": "z", "pressed": true}])", "unknown button \"z\""},
        {R"([{"frame": 1, "type": "padbutton", "button": "a", "pressed": 1}])", "\"pressed\" must be true or false"},
        {R"([{"frame": 1, "type": "padbutton", "button": "a"}])", "missing field \"pressed\""},
        {R"([{"frame": 1, "type": "padaxis", "axis": "leftx", "value": 1.5}])", "\"value\" must lie in -1...1"},
        {R"([{"frame": 1, "type": "padaxis", "axis": "triggerleft", "value": 0}])", "unknown axis"},
        {R"([{"frame": 1, "type": "text", "text": 3}])", "\"text\" must be a text"},
    };
    for (const Case& c : cases) {
        try {
            InputScript::parse(c.text, "moves.json", kArea);
            // Reached only when parse did not throw. ADD_FAILURE lets the loop go on, so one run
            // shows every text that was wrongly accepted.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputScript::Error& e) {
            const std::string m = e.what();
            // rfind with a start of 0 can match only at the very beginning, so this checks that
            // the message opens with the file's name.
            EXPECT_EQ(m.rfind("moves.json: ", 0), 0u) << m;
            EXPECT_NE(m.find(c.problem), std::string::npos) << m;
            EXPECT_EQ(m.find('\n'), std::string::npos) << m;
        }
    }
}

TEST_F(InputScriptTest, HostileScriptsEndInOneShortLineNotACrash) {
    struct Case {
        std::string text;
        const char* problem;
    };
    // Ten thousand lists inside one another, properly closed: the JSON is well formed, so only a
    // limit on depth can refuse it. Without one, a parser that calls itself for each level could
    // run out of stack.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    // The same depth made of objects, each the value of the one around it, so the limit must count
    // both kinds of nesting.
    const std::string deepObjects = [] {
        std::string t = "[";
        for (int i = 0; i < 10000; ++i) t += "{\"a\":";
        return t + "1" + std::string(10000, '}') + "]";
    }();
    // Numbers past the range of a double (1e309, or a 1 with 10 MiB of zeros) fail as JSON, while
    // thirty nines still parse but are no usable frame number. The long texts stay below
    // InputScript::kMaxBytes, so it is not the size check that refuses them. Line breaks and zero
    // bytes in a quoted value must come out as visible escapes, which keeps the message on one
    // line.
    const std::vector<Case> cases = {
        {R"([{"frame": 1, "type": "press", "x": 1e309, "y": 1}])", "not valid JSON"},
        {R"([{"frame": 1, "type": "press", "x": 1, "y": -1E400}])", "not valid JSON"},
        {"[{\"frame\": 1, \"type\": \"wheel\", \"steps\": 1" + std::string(10 << 20, '0') + "}]", "not valid JSON"},
        {"[{\"frame\": " + std::string(30, '9') + ", \"type\": \"wheel\", \"steps\": 1}]", "whole number"},
        {deep, "nested more than"},
        {deepObjects, "nested more than"},
        {R"([{"frame": 1, "type": "keydown", "key": ")" + std::string(1 << 20, 'k') + "\\n\"}]", "unknown key"},
        {R"([{"frame": 1, "type": "press", "x": ")" + std::string(1 << 20, 'x') + R"(", "y": 1}])", "must be a number"},
        {"[{\"frame\": 1, \"type\": \"tap\\n\\u0000\"}]", "unknown type \"tap\\n\\x00\""},
        {"[{\"frame\": 1, \"type\": \"\xff\xfe\"}]", "not valid JSON"},
    };
    for (const Case& c : cases) {
        try {
            InputScript::parse(c.text, "moves.json", kArea);
            // Only the start of the text is printed, since some of these cases are megabytes long.
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 80);
        } catch (const InputScript::Error& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(c.problem), std::string::npos) << m.substr(0, 300);
            EXPECT_EQ(m.find('\n'), std::string::npos) << m.substr(0, 300);
            EXPECT_LT(m.size(), 400u) << "the value is cut, not dumped: " << m.substr(0, 300);
        }
    }
}

// Events due in one frame arrive in the script's order, whether they are due at a frame or at a time and
// however the list is sorted; a frame that comes late takes everything due by then.
TEST_F(InputScriptTest, EventsDueTogetherArriveInTheScriptsOrder) {
    struct Case {
        const char* text;
        bool held;  ///< escape held after frame 0
    };
    // In the first and third case the keyup comes last, so escape ends up released; in the second
    // the keydown comes last and it stays held. The press edge must show in all three, even where
    // the key is let go within the same frame.
    const std::vector<Case> cases = {
        {R"([{"time": 0, "type": "keydown", "key": "escape"}, {"frame": 0, "type": "keyup", "key": "escape"}])", false},
        {R"([{"frame": 0, "type": "keyup", "key": "escape"}, {"time": 0, "type": "keydown", "key": "escape"}])", true},
        {R"([{"frame": 0, "type": "keydown", "key": "escape"}, {"time": 0, "type": "keyup", "key": "escape"}])", false},
    };
    for (const Case& c : cases) {
        // The second case leaves escape held. A new Context for each case keeps that from reaching
        // the next one, where the key has to go down anew.
        engine::Context fresh;
        InputScript s = InputScript::parse(c.text, "s.json", kArea);
        frame(s, 0, 0.0);
        EXPECT_TRUE(Input::keyPressedThisFrame(engine::Key::escape)) << c.text;
        EXPECT_EQ(Input::keyHeld(engine::Key::escape), c.held) << c.text;
    }
    InputScript s = InputScript::parse(R"([
        {"frame": 9, "type": "wheel", "steps": 100},
        {"time": 0.05, "type": "wheel", "steps": 10},
        {"frame": 1, "type": "wheel", "steps": 1},
        {"time": 0.5, "type": "wheel", "steps": 1000}
    ])",
                                       "s.json", kArea);
    // Pairs of a frame index and the number of events it must deliver, with frames left out in
    // between. Frame 5 starts at 0.083 s and picks up the event of 0.05 s; frame 40 starts at
    // 0.667 s and picks up the one of 0.5 s. Frame 41 gets nothing, as no event is delivered
    // twice.
    const std::vector<std::pair<std::uint64_t, int>> fedAt = {{0, 0}, {1, 1}, {5, 1}, {9, 1}, {40, 1}, {41, 0}};
    for (const auto& [index, count] : fedAt) {
        Input::beginFrame();
        EXPECT_EQ(s.feed(index, static_cast<double>(index) / 60.0), count) << "frame " << index;
    }
    EXPECT_TRUE(s.finished());
}

// The largest script is taken whole; one byte more is refused before it is parsed.
TEST_F(InputScriptTest, AScriptPastTheSizeLimitIsRefused) {
    // Brackets around spaces make an empty list of exactly kMaxBytes bytes. It has no events, so
    // the script is finished before any feed.
    std::string text = "[" + std::string(InputScript::kMaxBytes - 2, ' ') + "]";
    EXPECT_TRUE(InputScript::parse(text, "big.json", kArea).finished());
    text.push_back(' ');
    try {
        InputScript::parse(text, "big.json", kArea);
        ADD_FAILURE() << "accepted";
    } catch (const InputScript::Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "big.json: an input script may hold at most 16 MiB, this one has 16777217 bytes");
    }
}

// A script is a regular file: a pipe with no writer would hold the game forever and /dev/zero never ends,
// so anything else is refused before a byte is read. The file's size is taken before it is read too.
TEST_F(InputScriptTest, OnlyARegularFileOfASaneSizeIsRead) {
    // mkdtemp writes the folder's final name over the X's, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/verdax-script-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    std::ofstream(dir + "/huge.json") << "[]";
    // The shift is done in 64 bits because 1 << 32 does not fit an int. It gives the 4294967296
    // bytes named in the message below.
    ASSERT_EQ(truncate((dir + "/huge.json").c_str(), (std::int64_t{1} << 32)), 0);  // sparse: no disk used
    const std::vector<std::pair<std::string, std::string>> cases = {
        {dir + "/fifo", ": is not a regular file"},
        {"/dev/zero", ": is not a regular file"},
        {"/dev/full", ": is not a regular file"},
        {dir, ": is a folder, not an input script"},
        {dir + "/huge.json", ": an input script may hold at most 16 MiB, this one has 4294967296 bytes"},
        {"/nonexistent/moves.json", ": cannot read the input script: No such file or directory"},
    };
    for (const auto& [path, problem] : cases) {
        try {
            InputScript::load(path, kArea);
            ADD_FAILURE() << "accepted: " << path;
        } catch (const InputScript::Error& e) {
            // The path and the problem must open the message; whatever follows them is left
            // unchecked.
            EXPECT_EQ(std::string(e.what()).rfind(path + problem, 0), 0u) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

// A controller and typed text through a script, as the window's events would feed them.
TEST_F(InputScriptTest, ControllerEventsAndTextArriveLikeTheWindows) {
    InputScript s = InputScript::parse(R"([
        {"frame": 0, "type": "padbutton", "button": "a", "pressed": true},
        {"frame": 0, "type": "padaxis", "axis": "leftx", "value": -0.75},
        {"frame": 0, "type": "text", "text": "Ad"},
        {"frame": 1, "type": "padbutton", "button": "a", "pressed": false},
        {"frame": 1, "type": "padaxis", "axis": "lefty", "value": 1}
    ])",
                                       "pad.json", kArea);
    frame(s, 0, 0.0);
    EXPECT_TRUE(Input::padButtonPressedThisFrame(engine::PadButton::a));
    EXPECT_TRUE(Input::padButtonHeld(engine::PadButton::a));
    EXPECT_FLOAT_EQ(Input::padAxis(engine::PadAxis::leftX), -0.75f);
    EXPECT_EQ(Input::typedText(), "Ad");
    frame(s, 1, 1.0 / 60.0);
    EXPECT_FALSE(Input::padButtonHeld(engine::PadButton::a));
    EXPECT_FALSE(Input::padButtonPressedThisFrame(engine::PadButton::a));
    // Nothing in frame 1 touches leftx, so it keeps its value across beginFrame, unlike the press
    // edge and the typed text, which are cleared.
    EXPECT_FLOAT_EQ(Input::padAxis(engine::PadAxis::leftX), -0.75f) << "a stick stays where it was left";
    EXPECT_FLOAT_EQ(Input::padAxis(engine::PadAxis::leftY), 1.0f);
    EXPECT_EQ(Input::typedText(), "") << "typed text lasts one frame";
}

}  // namespace
