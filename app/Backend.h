#pragma once
#include "platform/core/Scene.h"

#include <memory>

struct Options;

/// Where frames come from and go to: a window, or a headless surface with a fixed frame time.
class Backend {
public:
    virtual ~Backend() = default;
    /// Polls the platform and says how long the frame lasts; false when the program should end.
    virtual bool beginFrame(float& seconds) = 0;
    /// After the scene's frame (present, pace to the target frame rate).
    virtual void endFrame() {}
    /// The systems (drawing, input, sound) the backend adds to the scene.
    virtual void attach(engine::Scene& scene) { (void)scene; }
};

/// No window and no drawing: a fixed frame time, for tests, reports and soak runs.
class HeadlessClockBackend : public Backend {
public:
    explicit HeadlessClockBackend(float frameSeconds) : frameSeconds_(frameSeconds) {}
    bool beginFrame(float& seconds) override {
        seconds = frameSeconds_;
        return true;
    }

private:
    float frameSeconds_;
};

/// The backend for these options (the window unless headless).
std::unique_ptr<Backend> makeBackend(const Options& options);
