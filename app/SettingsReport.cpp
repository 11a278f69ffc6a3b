/*
 * Puts the settings the player chose beside the engine's current values, so that a mismatch
 * between the two shows in one JSON object. Volumes appear both as settings and as audio group
 * volumes, and full screen both as a setting and in the window's placement. The singletons are
 * checked for null before use.
 */
#include "app/SettingsReport.h"

#include <nlohmann/json.hpp>

#include "game/settings/Difficulty.h"
#include "game/settings/GameSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "screens/GUIManager.h"
#include "screens/PadNavigation.h"
#include "screens/SettingsGUI.h"

namespace {
std::string labelOf(const engine::Button& b) {
    if (auto* t = b.object().getInChildren<engine::Text>()) return t->text;
    return b.object().name;
}
}  // namespace

nlohmann::json settingsReport() {
    using engine::AudioGroup;
    using engine::AudioListener;
    nlohmann::json out;
    // With no settings object these keys are left out altogether, so a reader has to test for
    // them; the keys after this block are written either way.
    if (const GameSettings* s = GameSettings::instance.get()) {
        out["musicVolume"] = s->musicVolume;
        out["effectsVolume"] = s->effectsVolume;
        out["fullscreen"] = s->fullscreen;
        out["frameRate"] = GameSettings::frameRateName(s->frameRate);
        out["reducedMotion"] = s->reducedMotion;
        out["difficulty"] = Difficulty::name(s->difficulty);
        out["playerName"] = s->playerName;
    }
    out["open"] = SettingsGUI::instance && SettingsGUI::instance->isOpen();
    out["musicGroupVolume"] = AudioListener::groupVolume(AudioGroup::music);
    out["effectsGroupVolume"] = AudioListener::groupVolume(AudioGroup::effects);
    out["playerFrameRate"] = engine::Time::playerFrameRate();
    const engine::WindowPlacement w = engine::Application::placement();
    out["window"] = {{"x", w.x}, {"y", w.y}, {"width", w.width}, {"height", w.height}, {"fullscreen", w.fullscreen}};
    // The navigation component sits on the GUI manager's own object, so without the manager there
    // is no focus either.
    const PadNavigation* pad = GUIManager::instance ? GUIManager::instance->object().get<PadNavigation>() : nullptr;
    const engine::Button* focused = pad ? pad->focused() : nullptr;
    // Both names are empty without a focused button, and ringShown is true only when a button is
    // focused as well.
    out["focus"] = {{"button", focused ? labelOf(*focused) : ""},
                    {"object", focused ? focused->object().name : ""},
                    {"ringShown", pad && pad->ringShown() && focused}};
    return out;
}
