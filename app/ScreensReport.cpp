/*
 * Builds a JSON snapshot of the user interface from the live scene and the singletons behind the
 * screens, the music and the toast. Where a singleton is missing, a fixed value takes its place,
 * so the top-level keys are the same on every call. Buttons come from a search of the scene,
 * filtered to those that are active and have an area, and two helpers name each button and its
 * screen.
 */
#include "app/ScreensReport.h"

#include <nlohmann/json.hpp>

#include "game/sound/BackgroundMusic.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/services/ServiceOverlays.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "screens/GUIManager.h"
#include "screens/Toast.h"

namespace {
// A button's label: its caption, or the object's name for a button that shows only an icon.
std::string labelOf(const engine::Button& b) {
    if (auto* t = b.object().getInChildren<engine::Text>()) return t->text;
    return b.object().name;
}

std::string screenOf(const engine::Button& b) {
    // Climbs to the topmost transform, whose object's name stands for the screen; a button without
    // a parent gives its own name.
    const engine::Transform* t = &b.transform();
    while (t->parent()) t = t->parent();
    return t->object().name;
}
}  // namespace

nlohmann::json screensReport(engine::Scene& scene) {
    nlohmann::json out;
    out["activeScreen"] = GUIManager::instance ? GUIManager::instance->activeScreen() : "none";
    out["openScreens"] = GUIManager::instance ? GUIManager::instance->openScreens() : std::vector<std::string>{};
    out["overlays"] = engine::ServiceOverlays::openNames();
    nlohmann::json buttons = nlohmann::json::array();
    for (engine::Button* b : scene.findObjectsOfType<engine::Button>()) {
        auto* rt = b->object().get<engine::RectTransform>();
        // A button that is active but not interactable stays in the list, and its flag tells the
        // two kinds apart.
        if (!rt || !b->isActiveAndEnabled()) continue;
        const engine::Rect r = rt->screenRect();
        if (r.width <= 0.0f || r.height <= 0.0f) continue;  // popped down to nothing
        buttons.push_back({{"label", labelOf(*b)},
                           {"screen", screenOf(*b)},
                           {"interactable", b->interactable},
                           {"rect", {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}}});
    }
    out["buttons"] = buttons;
    const BackgroundMusic* music = BackgroundMusic::instance.get();
    // Null when either the manager or its source is absent; the music entry then reads as not
    // playing at volume 0.
    const engine::AudioSource* track = music ? music->bgMusicAudiosource.get() : nullptr;
    out["music"] = {{"playing", track && track->isPlaying()}, {"volume", track ? track->getVolume() : 0.0f}};
    out["masterVolume"] = engine::AudioListener::volume();
    const Toast* toast = Toast::instance.get();
    out["toast"] = {{"text", toast ? toast->shownText() : ""}, {"button", toast ? toast->shownButton() : ""}};
    nlohmann::json sounds = nlohmann::json::array();
    for (const auto& s : engine::AudioListener::recentlyStarted())
        sounds.push_back({{"clip", s.clip}, {"frame", s.frame}});
    out["sounds"] = sounds;
    return out;
}
