#pragma once
#include <cstdint>

namespace engine {

/// The frame clock's state; one per engine context, read through `Time`.
struct Clock {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float scale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double accumulator = 0.0;
    std::uint64_t frame = 0;
    bool inFixed = false;
    int targetFps = 60;
    int playerFps = -1;  ///< the player's choice: -1 the game's own target, 0 the display's rate, N frames a second
};

/// The frame clock: scaled and unscaled frame times, the fixed step, the time scale and the target frame rate.
/// At time scale 0 no fixed step runs and scaled time stands still; unscaled time goes on.
class Time {
public:
    /// Scaled duration of the current frame; the fixed step's length while a fixed step runs.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return kFixedStep; }
    static float timeScale();
    static void setTimeScale(float scale);
    /// Scaled seconds since the clock was reset.
    static double time();
    static double unscaledTime();
    static std::uint64_t frameCount();
    static bool inFixedStep();
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    /// The player's frame rate, which a window paces by: -1 follows `targetFrameRate`, 0 the display's own
    /// rate with vsync, N > 0 that many frames a second. Game speed does not depend on it.
    static void setPlayerFrameRate(int fps);
    static int playerFrameRate();
    /// How far scaled time has run into the next fixed step, 0..1: where a drawing between the last two
    /// steps stands.
    static float fixedStepFraction();

    static constexpr float kFixedStep = 0.02f;
    /// Longest frame the clock accepts, so that a stall does not run a burst of fixed steps.
    static constexpr float kMaxFrame = 0.25f;

    // Engine side: the frame loop drives the clock.
    static void reset();
    static void beginFrame(float unscaledSeconds);
    /// Number of fixed steps this frame's scaled time calls for (consumes them from the accumulator).
    static int takeFixedSteps();
    static void setInFixedStep(bool inStep);
};

}  // namespace engine
