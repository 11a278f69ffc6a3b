#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/Autopilot.h"
#include "app/Backend.h"
#include "app/DataFolderLock.h"
#include "app/Options.h"
#include "app/ReplayScreen.h"
#include "app/Report.h"
#include "app/RunWatch.h"
#include "app/UnsavedRecords.h"
#include "app/replay/Recorder.h"
#include "app/replay/ReplayPlayer.h"
#include "app/replay/ReplayShelf.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsSystem.h"

namespace engine {
class MixerDevice;
}

/// A session to run: its options, and for a kept run watched from the screens, the options of the session
/// that comes after it (play again, from the menu).
struct Session {
    Options options;
    std::optional<Options> home;
};

/// What a session hands to the next, so that the player sees one program go on: the data folder's lock
/// (no second start slips in between), and the window (or the off-screen surface) with the sound device,
/// which stay open. Empty for the first session.
struct Handover {
    DataFolderLock lock;
    std::unique_ptr<engine::Backend> backend;
    std::shared_ptr<engine::MixerDevice> sound;
};

/// The program: opens the data folder, the log and the store, builds the scene and runs the frame loop.
class Game {
public:
    explicit Game(Options options) : Game(Session{std::move(options), {}}, Handover{}) {}
    /// A session, with what the session before it handed on (nothing for the first).
    Game(Session session, Handover kept);
    ~Game();
    /// Runs until the frame count is reached or the window closes; the process exit code.
    int run();
    /// After run: the session the player asked for (a kept run to watch, or play after watching), if any.
    std::optional<Session> takeNext() { return std::exchange(next_, std::nullopt); }
    /// After run, for the next session: the lock, the backend and the sound, with this session's scene
    /// gone and nothing of it left in them.
    Handover handOver();
    engine::Scene& scene() { return *scene_; }

private:
    /// The lock, the log and the store; false (with the player told, and `exitCode` set) when the run must not
    /// start.
    bool openDataFolder(int& exitCode);
    /// Brings the window forward when a second start asked for it, and answers it after the frame.
    void comeToFrontIfAsked(bool& asked);
    void openSound();
    /// Everything before the first frame: the clock, the generator, the ads, the scene, the backend.
    void setUp();
    /// One frame and what follows it; false when the program should end (the window closed).
    bool runOneFrame(std::int64_t frame, bool& screenshotFailed);
    /// After the last frame: the recording, the screenshots' and the report's fate; the exit code.
    int finish(std::int64_t frames, bool screenshotFailed);
    /// The autopilot's own events are not recorded: a replay lets it play again.
    void feedAutopilot();
    /// A replay feeds the recorded events in place of the platform's.
    void startReplay();
    /// After the first frame: the start noted in a recording, checked in a replay (false: it cannot go on).
    bool checkFirstFrame();
    /// The recording written, the replay compared; false when the recording could not be written.
    bool endReplayOrRecording(std::int64_t frames);
    Recording::Outcome outcome(std::int64_t frames) const;
    /// A run ended in frame `frame`: its recording is kept as the last, and as the best if it is.
    void keepRun(std::int64_t frame);
    bool takeScreenshot(const std::string& path);
    /// After a frame: whether the player asked to watch a kept run that can be played (then it is next).
    /// One that cannot is told in a toast and the session goes on.
    bool watchAsked(std::int64_t frames);
    /// A watched run is over (left or played out): play goes on in a session of its own.
    void goHome(std::int64_t frames);
    /// The frames a headless run or --frames still allows after `frames`; -1 when there is no end.
    std::int64_t framesLeft(std::int64_t frames) const;
    /// Whether the shelf holds a recording of the last and of the best run, for the screens' buttons.
    void lookAtShelf();
    Options options_;
    std::optional<Options> home_;  ///< a kept run watched: the session after it
    std::optional<Session> next_;  ///< asked for during the run
    bool bestKept_ = false;
    bool lastKept_ = false;
    DataFolderLock lock_;      ///< held for the whole run: a second copy must not write the same records
    engine::Context context_;  ///< first made, last gone: everything below lives in it
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::Backend> backend_;    ///< made in this context, or handed on from a session before
    std::shared_ptr<engine::MixerDevice> sound_;  ///< opened after the window and closed before it
    engine::PhysicsSystem physics_;
    std::unique_ptr<Autopilot> autopilot_;
    FrameTimings timings_;
    UnsavedRecords records_;
    RunWatch runs_;
    std::unique_ptr<ReplayPlayer> replay_;  ///< --replay: the run played again
    std::unique_ptr<ReplayScreen> watch_;   ///< a replay in the window: its marker and its keys
    std::int64_t fed_ = 0;                  ///< the replay's next frame to feed
    Recorder recorder_;                     ///< the session as it is played; --record writes it at its end
    std::optional<ReplayShelf> shelf_;      ///< the last and best runs' recordings in the data folder
};
