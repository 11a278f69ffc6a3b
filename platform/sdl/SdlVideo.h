#pragma once

namespace engine {

/// SDL's video and event subsystems (unless there is no display to drive), with SDL_image's PNG support, for
/// as long as it lives. The last one out also lets SDL release what it holds besides its subsystems.
class SdlVideo {
public:
    enum class Driver {
        chosenBySdl,  ///< the display's (or the one SDL_VIDEODRIVER names)
        none,         ///< no display and no events: a software renderer on a surface needs neither
    };
    /// Starts them; throws Backend::Error with SDL's reason.
    explicit SdlVideo(Driver driver);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

private:
    bool started_ = false;
};

}  // namespace engine
