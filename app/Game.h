#pragma once
#include <memory>
#include <string>

#include "app/Autopilot.h"
#include "app/Backend.h"
#include "app/DataFolderLock.h"
#include "app/Options.h"
#include "app/Report.h"
#include "app/UnsavedRecords.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsSystem.h"

namespace engine {
class MixerDevice;
}

/// The program: opens the data folder, the log and the store, builds the scene and runs the frame loop.
class Game {
public:
    explicit Game(Options options);
    ~Game();
    /// Runs until the frame count is reached or the window closes; the process exit code.
    int run();
    engine::Scene& scene() { return *scene_; }

private:
    /// The lock, the log and the store; false (with the one line said) when the run must not start.
    bool openDataFolder();
    void openSound();
    bool takeScreenshot(const std::string& path);
    Options options_;
    DataFolderLock lock_;      ///< held for the whole run: a second copy must not write the same records
    engine::Context context_;  ///< first made, last gone: everything below lives in it
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::Backend> backend_;
    std::shared_ptr<engine::MixerDevice> sound_;  ///< opened after the window and closed before it
    engine::PhysicsSystem physics_;
    std::unique_ptr<Autopilot> autopilot_;
    FrameTimings timings_;
    UnsavedRecords records_;
};
