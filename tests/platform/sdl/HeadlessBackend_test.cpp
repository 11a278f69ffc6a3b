/*
 * Drives the headless backend through whole sessions: opening, running frames, handing over to a
 * second scene, and closing. A test opens a backend on the fixture's scene and steps it with
 * beginFrame, the scene's own frame and endFrame, then reads the results from the global Input,
 * Screen and FrameCapture. Scripts and feeders are set between runs, and their frame numbers count
 * from the scene's first frame. The backend is detached while its scene still exists, and the
 * scene goes before its context.
 */
#include "platform/sdl/HeadlessBackend.h"

#include <SDL.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/Screen.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::HeadlessBackend;
using engine::Input;
using engine::Vec2;

class HeadlessBackendTest : public test::SceneFixture {
protected:
    // A test may have closed the backend already, so the pointer can be null here. Otherwise the
    // order matters: detach needs a live scene, and the scene is destroyed while the backend still
    // exists.
    void TearDown() override {
        if (backend) backend->detach(*scene);
        scene.reset();
        backend.reset();
        SceneFixture::TearDown();
    }
    void open(HeadlessBackend::Settings settings) {
        backend = std::make_unique<HeadlessBackend>(settings);
        backend->attach(*scene);
    }
    /// Frames as the program's loop runs them, each as long as the backend says.
    void run(int count) {
        for (int i = 0; i < count; ++i) {
            float seconds = 0.0f;
            ASSERT_TRUE(backend->beginFrame(seconds));
            EXPECT_FLOAT_EQ(seconds, 0.025f) << "every frame lasts the fixed time";
            scene->runFrame(seconds);
            backend->endFrame();
        }
    }

    std::unique_ptr<HeadlessBackend> backend;
};

TEST_F(HeadlessBackendTest, TheSurfaceIsLetterboxedForTheScreenAndForCaptures) {
    open({100, 100, 0.025f});
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0u) << "drawing into a surface needs no display";
    run(2);
    // The game area is 9:16, so 100 pixels of height give 100 * 9 / 16 = 56.25 of width, rounded
    // to 56.
    EXPECT_EQ(engine::Screen::size(), Vec2(56.0f, 100.0f));
    const engine::Picture shot = engine::FrameCapture::captureScreen();
    EXPECT_EQ(shot.width, 56);
    EXPECT_EQ(shot.height, 100);
    backend->detach(*scene);
    backend.reset();
    EXPECT_TRUE(engine::FrameCapture::captureScreen().empty());
    EXPECT_EQ(engine::Log::count("warning: the frame cannot be captured: nothing is drawing"), 1)
        << "a closed backend leaves nothing to read from";
}

TEST_F(HeadlessBackendTest, ScriptEventsArriveOnTheirFramesBeforeTheFeederLooks) {
    open({90, 160, 0.025f});
    engine::InputScript script = engine::InputScript::parse(R"([
        {"frame": 1, "type": "press", "x": 10, "y": 20},
        {"time": 0.07, "type": "release", "x": 30, "y": 40}
    ])",
                                                            "s.json", {90.0f, 160.0f});
    backend->setInputScript(&script);
    struct Seen {
        bool pressed, held, released;
        Vec2 at;
    };
    std::vector<Seen> seen;
    // The feeder runs once a frame, after that frame's script events are applied, so seen[n] holds
    // the input of frame n.
    backend->setInputFeeder([&] {
        seen.push_back({Input::pointerPressedThisFrame(), Input::pointerHeld(), Input::pointerReleasedThisFrame(),
                        Input::pointerPosition()});
    });
    run(4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[0].held) << "frames count from 0";
    EXPECT_TRUE(seen[1].pressed);
    EXPECT_EQ(seen[1].at, Vec2(10.0f, 20.0f));
    EXPECT_FALSE(seen[2].pressed) << "the edge is cleared at the start of the next frame";
    EXPECT_TRUE(seen[2].held);
    EXPECT_TRUE(seen[3].released) << "0.07 s falls on frame 3, which begins at 0.075 s";
    EXPECT_EQ(seen[3].at, Vec2(30.0f, 40.0f));
}

// One session hands its backend to the next: the old scene and its context go, and the backend joins a
// new scene on a new context as a fresh one would, keeping nothing of the old one's input or drawing.
TEST_F(HeadlessBackendTest, HandedToASceneOnANewContextItStartsOverAsANewOne) {
    open({100, 100, 0.025f});
    // The press waits for frame 3 but only frames 0 and 1 run before the handover, so it is still
    // pending then. Were it kept, it would show within the next four frames, whether counting
    // restarted or ran on.
    engine::InputScript old =
        engine::InputScript::parse(R"([{"frame": 3, "type": "press", "x": 10, "y": 20}])", "old.json", {56.0f, 100.0f});
    backend->setInputScript(&old);
    int oldFeeds = 0;
    backend->setInputFeeder([&] { ++oldFeeds; }, /*holdsPointer=*/true);
    backend->setPlatformInputMuted(true);
    // Loads a texture first, so that the later count of 0 shows the old ones were dropped.
    ASSERT_NE(backend->stage().renderer().textures().get("point.svg", 32.0f), nullptr);
    run(2);
    backend->detach(*scene);
    scene.reset();
    context.reset();
    context = std::make_unique<engine::Context>();
    scene = std::make_unique<engine::Scene>(*context);
    backend->attach(*scene);

    EXPECT_EQ(engine::Screen::size(), Vec2(56.0f, 100.0f)) << "the new context knows the game area";
    EXPECT_EQ(engine::FrameCapture::captureScreen().width, 56) << "and where captures come from";
    EXPECT_EQ(backend->stage().renderer().textures().loads(), 0) << "no texture of the old scene is kept";
    EXPECT_FALSE(backend->platformInputMuted());
    std::vector<bool> pressed;
    backend->setInputFeeder([&] { pressed.push_back(Input::pointerPressedThisFrame()); });
    run(4);
    EXPECT_EQ(oldFeeds, 2) << "the old feeder is gone";
    EXPECT_EQ(pressed, std::vector<bool>(4, false)) << "and the old script";
    engine::InputScript next =
        engine::InputScript::parse(R"([{"frame": 6, "type": "press", "x": 5, "y": 6}])", "next.json", {56.0f, 100.0f});
    backend->setInputScript(&next);
    // These are frames 4 to 7, so the press for frame 6 is the third of them and index 6 of the
    // list. Counting on from the old scene's two frames would put it at index 4, and restarting at
    // the new script would miss it.
    run(4);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(pressed, (std::vector<bool>{false, false, false, false, false, false, true, false}))
        << "frames counted from the new scene's first";
    EXPECT_EQ(Input::pointerPosition(), Vec2(5.0f, 6.0f));
}

TEST_F(HeadlessBackendTest, ASizeThatIsNotPositiveIsRefused) {
    // One case has a zero width and the other a negative height, so both dimensions and both kinds
    // of bad value are tried.
    for (const HeadlessBackend::Settings& s : {HeadlessBackend::Settings{0, 160}, HeadlessBackend::Settings{90, -1}})
        EXPECT_THROW(open(s), engine::Backend::Error) << s.width << "x" << s.height;
}

}  // namespace
