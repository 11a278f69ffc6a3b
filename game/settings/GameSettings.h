#pragma once
#include <cstdint>
#include <string>

#include "game/settings/Difficulty.h"
#include "platform/core/Application.h"
#include "platform/core/Component.h"

/// The player's settings: read from the store when the scene is made, applied at once and stored the
/// moment one changes, so that the next start has them too. Also keeps the window's place and size in the
/// store as the window reports them. Difficulty and the player's name are only kept here; the run and the
/// leaderboard read them from the store.
class GameSettings : public engine::Component {
public:
    static inline engine::Ref<GameSettings> instance;

    inline static const std::string musicVolumePrefsName = "settingMusicVolume";      ///< 0..100
    inline static const std::string effectsVolumePrefsName = "settingEffectsVolume";  ///< 0..100
    inline static const std::string fullscreenPrefsName = "settingFullscreen";        ///< 0 or 1
    inline static const std::string frameRatePrefsName = "settingFrameRate";          ///< 0: 60, 1: the display's
    inline static const std::string reducedMotionPrefsName = "settingReducedMotion";  ///< 0 or 1
    inline static const std::string difficultyPrefsName = Difficulty::kSettingKey;    ///< 0 Classic, 1 Relaxed
    inline static const std::string playerNamePrefsName = "settingPlayerName";        ///< text; empty: the login
    inline static const std::string windowXPrefsName = "settingWindowX";
    inline static const std::string windowYPrefsName = "settingWindowY";
    inline static const std::string windowWidthPrefsName = "settingWindowWidth";
    inline static const std::string windowHeightPrefsName = "settingWindowHeight";

    enum class FrameRate : std::int32_t { sixty = 0, display = 1 };
    static constexpr std::size_t kMaxNameLength = 20;  ///< characters of a player's name

    std::int32_t musicVolume = 100;  ///< percent
    std::int32_t effectsVolume = 100;
    bool fullscreen = false;
    FrameRate frameRate = FrameRate::sixty;
    bool reducedMotion = false;  ///< no pulsing, breathing or blinking on the screens
    Difficulty::Level difficulty = Difficulty::Level::Classic;
    std::string playerName;

    void SetMusicVolume(std::int32_t percent);
    void SetEffectsVolume(std::int32_t percent);
    void SetFullscreen(bool on);
    void SetFrameRate(FrameRate rate);
    void SetReducedMotion(bool on);
    void SetDifficulty(Difficulty::Level level);
    /// Trimmed of blanks and control characters and cut to kMaxNameLength characters.
    void SetPlayerName(const std::string& name);

    /// Reads the settings from the store again (another part of the game may have changed one, such as the
    /// difficulty it offers after short runs); full screen follows the window once it has told where it is.
    void Reload();

    /// Whether the screens are to keep still (false without settings in the scene).
    static bool ReducedMotion();
    static const char* frameRateName(FrameRate rate);

    /// What the program needs before its window opens: the stored full-screen choice and window place.
    struct Startup {
        bool fullscreen = false;
        bool hasSize = false;
        bool hasPosition = false;
        engine::WindowPlacement window;
    };
    static Startup storedStartup();
    /// The frame rate the engine paces by for a stored choice.
    static int playerFrameRateFor(FrameRate rate);
    /// Applies the stored frame rate to the engine clock (the program does this once at start).
    static void applyStoredFrameRate();
    /// A name as the player may keep it (see SetPlayerName); `trim` false keeps blanks at the ends.
    static std::string cleanName(const std::string& name, bool trim = true);

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    void load();
    void applyVolumes() const;
    void rememberWindow();
    std::uint64_t placementsSeen_ = 0;
};
