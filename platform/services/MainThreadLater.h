#pragma once
#include <functional>

#include "platform/core/Component.h"

namespace engine {

/// How the native dialogs and the games-services stand-ins answer "later": the answer runs on the main
/// thread at the next frame, never inside the call that asked.
class MainThreadLater : public Component {
public:
    /// Queues `work` for the next frame of the current scene (main thread).
    static void post(std::function<void()> work);
    /// Runs what is queued now (tests without frames, and the pump itself).
    static void runPending();

protected:
    void onUpdate() override;

private:
    static void ensurePump();
    static inline Ref<MainThreadLater> pump;
};

}  // namespace engine
