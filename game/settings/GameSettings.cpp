/*
 * Copies the player's settings from the store into public fields and drives the audio groups,
 * window and engine clock with them. A setter changes its field, writes the store and then tells
 * the engine where the engine has a part in that setting. The static functions for the start of
 * the program read the store directly, so they need no instance. In the other direction, each
 * update polls a change counter of the window and writes a changed place and size back to the
 * store.
 */
#include "game/settings/GameSettings.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/core/Time.h"
#include "platform/prefs/PrefsStore.h"

namespace {

/// A stored int inside its range; a value outside it (a hand-edited or damaged store) is clamped, with a
/// line in the log that names the key.
std::int32_t storedInt(const std::string& key, std::int32_t fallback, std::int32_t low, std::int32_t high) {
    // The fallback passes through the same range check as a stored value. A stored music volume of
    // 250 comes back as 100 and one of -5 as 0; the store itself keeps the odd value until a
    // setter writes the key.
    const std::int32_t v = engine::PrefsStore::getInt(key, fallback);
    if (v >= low && v <= high) return v;
    engine::Log::warning("stored " + key + " " + std::to_string(v) + " is outside " + std::to_string(low) + ".." +
                         std::to_string(high) + "; using " + std::to_string(std::clamp(v, low, high)));
    return std::clamp(v, low, high);
}

// Goes through the 0..1 clamp, so a stored 7 counts as on and a stored -3 as off, each with a
// warning in the log.
bool storedFlag(const std::string& key) { return storedInt(key, 0, 0, 1) != 0; }

}  // namespace

void GameSettings::onCreate() {
    instance = this;
    // Has to run before applyVolumes(), which sends the fields that load() fills.
    load();
    applyVolumes();
    placementsSeen_ = 0;  // the first frame takes in how the window already is
}

// Only fills the fields and tells the engine nothing; callers apply what they need afterwards.
void GameSettings::load() {
    musicVolume = storedInt(musicVolumePrefsName, 100, 0, 100);
    effectsVolume = storedInt(effectsVolumePrefsName, 100, 0, 100);
    fullscreen = storedFlag(fullscreenPrefsName);
    // The limits 0..1 keep the cast on a declared value of FrameRate. They must grow together with
    // the enum, or a new choice would be clamped away at the next load.
    frameRate = static_cast<FrameRate>(storedInt(frameRatePrefsName, 0, 0, 1));
    reducedMotion = storedFlag(reducedMotionPrefsName);
    difficulty = static_cast<Difficulty::Level>(storedInt(difficultyPrefsName, 0, 0, 1));
    playerName = engine::PrefsStore::getString(playerNamePrefsName, "");
}

void GameSettings::Reload() {
    load();
    // load() has just put the stored flag into the field, which can differ from the window when
    // full screen was not stored. Once the window has reported at least one change, its real state
    // wins.
    if (engine::Application::placementChanges() > 0) fullscreen = engine::Application::placement().fullscreen;
    applyVolumes();
}

void GameSettings::applyVolumes() const {
    // The audio groups take a fraction: 75 percent becomes 0.75. Dividing by a float avoids
    // integer division, which would turn everything below 100 into 0.
    engine::AudioListener::setGroupVolume(engine::AudioGroup::music, static_cast<float>(musicVolume) / 100.0f);
    engine::AudioListener::setGroupVolume(engine::AudioGroup::effects, static_cast<float>(effectsVolume) / 100.0f);
}

void GameSettings::SetMusicVolume(std::int32_t percent) {
    // Clamped before it is stored, so a slider step to 105 leaves 100 in the field, the store and
    // the mixer alike.
    musicVolume = std::clamp(percent, 0, 100);
    engine::PrefsStore::setInt(musicVolumePrefsName, musicVolume);
    applyVolumes();
}

void GameSettings::SetEffectsVolume(std::int32_t percent) {
    effectsVolume = std::clamp(percent, 0, 100);
    engine::PrefsStore::setInt(effectsVolumePrefsName, effectsVolume);
    applyVolumes();
}

// Field and store take the wish at once, while the engine is only asked for it. If the window then
// reports another state, rememberWindow() corrects the field, and the store too when full screen
// was not reached.
void GameSettings::SetFullscreen(bool on) {
    fullscreen = on;
    engine::PrefsStore::setInt(fullscreenPrefsName, on ? 1 : 0);
    engine::Application::requestFullscreen(on);
}

void GameSettings::SetFrameRate(FrameRate rate) {
    frameRate = rate;
    engine::PrefsStore::setInt(frameRatePrefsName, static_cast<std::int32_t>(rate));
    engine::Time::setPlayerFrameRate(playerFrameRateFor(rate));
}

void GameSettings::SetReducedMotion(bool on) {
    reducedMotion = on;
    engine::PrefsStore::setInt(reducedMotionPrefsName, on ? 1 : 0);
}

void GameSettings::SetDifficulty(Difficulty::Level level) {
    difficulty = level;
    engine::PrefsStore::setInt(difficultyPrefsName, static_cast<std::int32_t>(level));
}

void GameSettings::SetPlayerName(const std::string& name) {
    playerName = cleanName(name);
    engine::PrefsStore::setString(playerNamePrefsName, playerName);
}

std::string GameSettings::cleanName(const std::string& name, bool trim) {
    std::string kept = engine::printable(name, kMaxNameLength);
    if (!trim) return kept;
    // For two blanks, "Ann" and one blank, the first kept index is 2 and the last is 4, so 4 - 2 +
    // 1 = 3 characters remain.
    const auto first = kept.find_first_not_of(' ');
    // A name of nothing but blanks ends here; substr() would throw if it were given npos as its
    // start.
    if (first == std::string::npos) return {};
    return kept.substr(first, kept.find_last_not_of(' ') - first + 1);
}

bool GameSettings::ReducedMotion() { return instance && instance->reducedMotion; }

const char* GameSettings::frameRateName(FrameRate rate) { return rate == FrameRate::display ? "DISPLAY" : "60"; }

int GameSettings::playerFrameRateFor(FrameRate rate) { return rate == FrameRate::display ? 0 : -1; }

// Takes the choice from the store and not from the field, so it works before any GameSettings
// exists.
void GameSettings::applyStoredFrameRate() {
    engine::Time::setPlayerFrameRate(
        playerFrameRateFor(static_cast<FrameRate>(storedInt(frameRatePrefsName, 0, 0, 1))));
}

GameSettings::Startup GameSettings::storedStartup() {
    using engine::PrefsStore;
    Startup s;
    s.fullscreen = storedFlag(fullscreenPrefsName);
    s.window.fullscreen = s.fullscreen;
    // A size counts only when both of its keys exist; with half a pair, hasSize stays false and
    // the window struct keeps its own defaults. The position below follows the same rule.
    if (PrefsStore::hasKey(windowWidthPrefsName) && PrefsStore::hasKey(windowHeightPrefsName)) {
        s.window.width = storedInt(windowWidthPrefsName, 540, 180, 16384);
        s.window.height = storedInt(windowHeightPrefsName, 960, 320, 16384);
        s.hasSize = true;
    }
    if (PrefsStore::hasKey(windowXPrefsName) && PrefsStore::hasKey(windowYPrefsName)) {
        // Negative coordinates are allowed, since a monitor left of or above the main one has
        // them.
        s.window.x = storedInt(windowXPrefsName, 0, -16384, 16384);
        s.window.y = storedInt(windowYPrefsName, 0, -16384, 16384);
        s.hasPosition = true;
    }
    return s;
}

void GameSettings::onUpdate() { rememberWindow(); }

void GameSettings::rememberWindow() {
    const std::uint64_t changes = engine::Application::placementChanges();
    // On frames without a window change the work ends here, so the store is not written every
    // frame.
    if (changes == placementsSeen_) return;
    placementsSeen_ = changes;
    const engine::WindowPlacement w = engine::Application::placement();
    if (w.fullscreen != fullscreen) {
        // The screen shows what the window is. A full screen asked for only on the command line is not
        // stored; one that could not be had is stored as off, so the next start does not try again.
        fullscreen = w.fullscreen;
        if (!fullscreen) engine::PrefsStore::setInt(fullscreenPrefsName, 0);
    }
    // A full-screen window has the screen's size; the size to come back to is the window's.
    if (w.fullscreen || w.width <= 0 || w.height <= 0) return;
    // Groups the four writes, so that a place and a size from different moments are not mixed in
    // the store. Only a windowed placement with a positive size gets this far.
    engine::PrefsStore::Transaction one;
    engine::PrefsStore::setInt(windowXPrefsName, w.x);
    engine::PrefsStore::setInt(windowYPrefsName, w.y);
    engine::PrefsStore::setInt(windowWidthPrefsName, w.width);
    engine::PrefsStore::setInt(windowHeightPrefsName, w.height);
}
