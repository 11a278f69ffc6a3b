#pragma once
#include <chrono>
#include <functional>
#include <memory>

#include "platform/core/Scene.h"

struct Options;

namespace engine {
class Display;
class MixerDevice;
}  // namespace engine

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
    /// Input of a stand-in player, fed each frame where the player's own input would arrive.
    virtual void setInputFeeder(std::function<void()> feeder) { (void)feeder; }
};

/// SDL: a window with real frame times, or (headless) an off-screen surface with a fixed frame time and
/// the audio on the dummy driver. Draws, reads input (and the input script) and plays sound.
class DisplayBackend : public Backend {
public:
    /// Throws engine::Display::Error when SDL gives no window or surface.
    explicit DisplayBackend(const Options& options);
    ~DisplayBackend() override;
    bool beginFrame(float& seconds) override;
    void endFrame() override;
    void attach(engine::Scene& scene) override;
    void setInputFeeder(std::function<void()> feeder) override;

private:
    const Options& options_;
    std::unique_ptr<engine::Display> display_;
    std::shared_ptr<engine::MixerDevice> audio_;
    std::chrono::steady_clock::time_point lastFrame_;
};

/// The backend for these options (the window unless headless).
std::unique_ptr<Backend> makeBackend(const Options& options);
