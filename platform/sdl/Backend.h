#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/core/Scene.h"
#include "platform/ui/PointerDispatch.h"

namespace engine {

class InputScript;
class Stage;

/// Where the game is shown and where its input comes from: a window (WindowBackend) or an off-screen
/// surface (HeadlessBackend). It takes part in the frame as the first system, reading the frame's input
/// (the platform's events, then the input script's, then the feeder's) before the interface's pointer
/// dispatch; its Stage draws after the late updates. Around each frame the loop asks it how long the
/// frame lasts and then has it show the frame.
class Backend : public FrameSystem {
public:
    /// SDL could not give us a window or a surface.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    /// Says how long the frame about to run lasts; false when the program should end (the window closed).
    /// Only for a backend attached to a scene: one that is not would run frames that nobody draws.
    bool beginFrame(float& seconds);
    /// Shows the frame once it is drawn and captured.
    void endFrame();
    /// The game area, its drawing and its capture.
    virtual Stage& stage() = 0;

    /// Joins a scene's frame: input and pointer dispatch first, drawing after the late updates. One scene
    /// at a time.
    void attach(Scene& scene);
    /// Leaves the scene with nothing of it kept: the next scene (on a context of its own, say, after the
    /// one before has gone) finds the backend as a new one would be, without script, feeder or muted
    /// input, its frames counted from 0, and only the window, its renderer and its input devices kept.
    void detach(Scene& scene);

    /// Events of a script are fed on their frames, as if they came from the platform (which still works).
    void setInputScript(InputScript* script) { script_ = script; }
    /// Input of a stand-in player (the autopilot), fed after the platform's and the script's each frame.
    /// With `holdsPointer` the feeder alone moves the pointer: the script's pointer events are passed over.
    void setInputFeeder(std::function<void()> feeder, bool holdsPointer = false) {
        feeder_ = std::move(feeder);
        feederHoldsPointer_ = holdsPointer;
    }

    /// While muted, the platform's own input (mouse, keys, pads, a lost focus) changes nothing: a replay
    /// feeds the recorded run instead. Closing the window still works.
    void setPlatformInputMuted(bool muted) { platformMuted_ = muted; }
    bool platformInputMuted() const { return platformMuted_; }

    void pollEvents(Scene& scene) final;

protected:
    /// Throws Error when the size asked for the window or the surface is not positive.
    Backend(int width, int height);
    /// How long the frame about to run lasts (see beginFrame).
    virtual bool measureFrame(float& seconds) = 0;
    /// Shows the drawn frame (see endFrame).
    virtual void presentFrame() = 0;
    /// This frame's events from the platform, read before the script's.
    virtual void pumpEvents() {}
    /// Carries out what the game asked of the window (Application); without a window a full-screen
    /// request is only noted as carried out.
    virtual void applyRequests();
    /// Just attached to a scene whose context may not know this backend yet: tells it what it must know.
    virtual void joinedScene() {}

private:
    std::optional<PointerDispatch> dispatch_{std::in_place};
    Scene* scene_ = nullptr;  ///< the scene attached to
    InputScript* script_ = nullptr;
    std::function<void()> feeder_;
    bool feederHoldsPointer_ = false;
    bool platformMuted_ = false;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
