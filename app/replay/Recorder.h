#pragma once
// Keeps a recording of the session as it is played.
#include <cstdint>
#include <functional>

#include "app/replay/Recording.h"
#include "platform/core/Math.h"

/// Records the session as it is played: the state it starts from, then every frame's length and every input
/// event the backend feeds (the window's, a script's, the autopilot's alike), with the window's lost focus.
/// Pointer positions are kept in pixels of the game area at the start, so a window resized later replays
/// in a surface of that size.
class Recorder {
public:
    struct Start {
        std::uint32_t seed = 0;
        std::uint8_t adsMode = 0;
        bool adsEverywhere = false;
        bool autopilot = false;
        engine::Vec2 area{540.0f, 960.0f};
        std::function<engine::Vec2()> areaNow;  ///< the game area as it is at an event
    };
    Recorder() = default;
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    /// Before the scene loads: takes the store, the random generator and the ads as they are, and listens.
    void start(Start start);
    /// After the scene loaded: what the run flies with.
    void noteStart(std::int32_t difficulty, const std::string& plane);
    void beginFrame(float seconds);
    void afterFrame();
    bool recording() const { return recording_; }
    /// While the autopilot feeds its events they are not kept: a replay lets it play again.
    void setListening(bool on) { listening_ = on; }
    /// The session so far, in its file form, as the recording of a run that began in `runStart` and ended
    /// as `outcome` says.
    std::string soFar(const Recording::Outcome& outcome, std::int64_t runStart);
    /// Stops listening; the whole session's file.
    std::string finish(const Recording::Outcome& outcome);

private:
    void onEvent(const engine::InputEvent& event);
    Recording rec_;  ///< the start; the frames are kept in their file form
    Recording::FrameStream frames_;
    Recording::Frame current_;  ///< the frame being played
    bool inFrame_ = false;
    Start start_;
    bool recording_ = false;
    bool listening_ = true;
    std::uint64_t focusLosses_ = 0;
};
