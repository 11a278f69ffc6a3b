#include "platform/sdl/WindowBackend.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/Screen.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Input;
using engine::Vec2;

// A window on SDL's dummy video driver, asked for by name (as a developer may): no display is needed, it
// draws in software and takes the events we push as if they came from the window system.
class WindowBackendTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        if (const char* was = std::getenv("SDL_VIDEODRIVER")) driverWas = was;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        backend = std::make_unique<engine::WindowBackend>(engine::WindowBackend::Settings{540, 960, false});
        backend->attach(*scene);
    }
    void TearDown() override {
        backend->detach(*scene);
        scene.reset();
        backend.reset();
        if (driverWas)
            setenv("SDL_VIDEODRIVER", driverWas->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        SceneFixture::TearDown();
    }
    SDL_Window* window() { return SDL_RenderGetWindow(backend->stage().sdlRenderer()); }
    void push(SDL_WindowEventID event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window());
        e.window.event = static_cast<Uint8>(event);
        SDL_PushEvent(&e);
    }
    void pressAt(int windowX, int windowY) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = SDL_GetWindowID(window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = windowX;
        e.button.y = windowY;
        SDL_PushEvent(&e);
    }

    std::optional<std::string> driverWas;
    std::unique_ptr<engine::WindowBackend> backend;
};

TEST_F(WindowBackendTest, AResizedWindowKeepsThe9By16GameAreaInItsMiddleForDrawingAndPointing) {
    struct Case {
        int width, height;  ///< the window's new size
        engine::Area area;  ///< where the game area lands in it
    };
    const Case cases[] = {
        {1000, 800, {275, 0, 450, 800}},
        {540, 1200, {0, 120, 540, 960}},
        {180, 320, {0, 0, 180, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        SDL_SetWindowSize(window(), c.width, c.height);
        pressAt(c.area.x, c.area.y);  // the area's top-left corner
        frames(1);
        EXPECT_EQ(engine::Screen::size(), Vec2(c.area.width, c.area.height));
        EXPECT_TRUE(Input::pointerPressedThisFrame());
        EXPECT_EQ(Input::pointerPosition(), Vec2(0.0f, static_cast<float>(c.area.height)));
        const engine::Picture shot = engine::FrameCapture::captureScreen();
        EXPECT_EQ(shot.width, c.area.width);
        EXPECT_EQ(shot.height, c.area.height);
        frames(1);  // the pointer comes up between the cases
        Input::pointerUp({0.0f, 0.0f});
    }
}

TEST_F(WindowBackendTest, TurningAwayIsToldToTheGameAndClosingEndsTheRun) {
    const std::uint64_t losses = engine::Application::focusLossCount();
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_WINDOWEVENT_MINIMIZED);
    frames(1);
    EXPECT_EQ(engine::Application::focusLossCount(), losses + 2);

    float seconds = 0.0f;
    ASSERT_TRUE(backend->beginFrame(seconds));
    SDL_Delay(20);
    ASSERT_TRUE(backend->beginFrame(seconds));
    EXPECT_GE(seconds, 0.019f) << "a window's frames last as long as they really do";

    push(SDL_WINDOWEVENT_CLOSE);
    frames(1);
    EXPECT_FALSE(backend->beginFrame(seconds));
}

// The window handed from one session to the next tells the new context where it is and how it shows, as a
// window just opened would: the settings read it, and the next start opens there.
TEST_F(WindowBackendTest, AWindowHandedToASceneOnANewContextTellsItWhereItIs) {
    SDL_SetWindowSize(window(), 450, 800);
    frames(1);
    const engine::WindowPlacement before = engine::Application::placement();
    backend->detach(*scene);
    scene.reset();
    context.reset();
    context = std::make_unique<engine::Context>();
    scene = std::make_unique<engine::Scene>(*context);
    backend->attach(*scene);
    EXPECT_GT(engine::Application::placementChanges(), 0u);
    EXPECT_EQ(engine::Application::placement(), before);
    EXPECT_EQ(before.width, 450);
    EXPECT_EQ(engine::Screen::size(), Vec2(450.0f, 800.0f));
}

// A controller plugged in while the game runs (SDL's virtual one, so no device is needed) is opened and
// read, and its buttons and stick reach the game; pulled out, it leaves nothing held.
TEST_F(WindowBackendTest, AControllerPluggedInIsReadAndPullingItOutLetsGo) {
    // SDL keeps a controller's input from a window without the focus, and the dummy window never has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    frames(2);
    ASSERT_TRUE(engine::Log::contains("Game controller connected: \"Test pad\""));
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickUpdate();
    frames(1);
    EXPECT_TRUE(Input::padButtonPressedThisFrame(engine::PadButton::a));
    EXPECT_FLOAT_EQ(Input::padAxis(engine::PadAxis::leftX), -1.0f);
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    frames(2);
    EXPECT_TRUE(engine::Log::contains("Game controller disconnected"));
    EXPECT_FALSE(Input::padButtonHeld(engine::PadButton::a));
    EXPECT_FLOAT_EQ(Input::padAxis(engine::PadAxis::leftX), 0.0f);
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

}  // namespace
