#pragma once

namespace engine {

/// SDL's video and event subsystems, with SDL_image's PNG support, for as long as it lives. The last one
/// out also lets SDL release what it holds besides its subsystems.
class SdlVideo {
public:
    enum class Driver {
        chosenBySdl,  ///< the display's (or the one SDL_VIDEODRIVER names)
        dummy,        ///< no display needed: for drawing into a surface
    };
    /// Starts them; throws Backend::Error with SDL's reason.
    explicit SdlVideo(Driver driver);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

}  // namespace engine
