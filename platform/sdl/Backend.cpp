#include "platform/sdl/Backend.h"

#include "platform/core/Application.h"
#include "platform/core/Assert.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/sdl/Stage.h"

namespace engine {

Backend::Backend(int width, int height) {
    if (width <= 0 || height <= 0) throw Error("the window size must be positive");
}

bool Backend::beginFrame(float& seconds) {
    VERDAX_ASSERT(scene_, "the backend ran a frame before it was attached to a scene");
    return measureFrame(seconds);
}

void Backend::endFrame() {
    VERDAX_ASSERT(scene_, "the backend showed a frame before it was attached to a scene");
    presentFrame();
}

void Backend::attach(Scene& scene) {
    VERDAX_ASSERT(!scene_, "the backend was attached to a scene while attached to one already");
    scene_ = &scene;
    scene.addSystem(this);
    scene.addSystem(&*dispatch_);
    stage().attach(scene);
    joinedScene();
}

void Backend::detach(Scene& scene) {
    stage().detach(scene);
    scene.removeSystem(&*dispatch_);
    scene.removeSystem(this);
    if (scene_ != &scene) return;
    scene_ = nullptr;
    // A press followed in the old scene names its objects: the next scene starts without one.
    dispatch_.emplace();
    script_ = nullptr;
    feeder_ = {};
    feederHoldsPointer_ = false;
    platformMuted_ = false;
    frame_ = 0;
}

void Backend::pollEvents(Scene& scene) {
    VERDAX_ASSERT(&scene == scene_, "the backend took part in the frame of a scene it is not attached to");
    Input::beginFrame();
    Input::setMuted(platformMuted_);
    pumpEvents();
    Input::setMuted(false);
    applyRequests();
    // This frame started at the unscaled time before its own length was added.
    // With a feeder (the autopilot) at the pointer, a script gives only its keys and wheel steps.
    if (script_)
        script_->feed(frame_, Time::unscaledTime() - Time::unscaledDeltaTime(), stage().gameArea(),
                      !(feeder_ && feederHoldsPointer_));
    if (feeder_) feeder_();
    ++frame_;
}

void Backend::applyRequests() {
    if (const auto fullscreen = Application::takeFullscreenRequest()) {
        WindowPlacement p = Application::placement();
        p.fullscreen = *fullscreen;
        Application::notifyPlacement(p);
    }
    Application::takeToFrontRequest();  // nothing to bring forward
}

}  // namespace engine
