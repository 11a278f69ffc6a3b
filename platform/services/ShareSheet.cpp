/*
 * Shows a shared picture and text on a modal card and carries out what its buttons ask. `present`
 * unpacks a send intent into a path and a text, and `show` stores them before it builds the sheet.
 * The buttons work from that stored request and not from the sheet's objects, so opening the
 * folder and copying the path also work after the sheet is hidden.
 */
#include "platform/services/ShareSheet.h"

#include <filesystem>

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/Clipboard.h"
#include "platform/services/OverlayKit.h"
#include "platform/services/UrlOpener.h"

namespace engine {
namespace {

struct State {
    std::string image;
    std::string text;
    std::string copied;
    int shown = 0;
};

State& state() { return Context::current().part<State>(); }

}  // namespace

void ShareSheet::present(const AndroidJavaObject& chooser) {
    // A chooser carries the intent in `target`; an object without one is taken as the intent
    // itself.
    const AndroidJavaObject* intent = chooser.target ? chooser.target.get() : &chooser;
    if (intent->action != "android.intent.action.SEND") {
        Log::warning("share sheet: '" + intent->action + "' is not a send intent; nothing to show");
        return;
    }
    std::string image;
    if (auto it = intent->extras.find("android.intent.extra.STREAM"); it != intent->extras.end())
        if (const auto* uri = std::get_if<std::shared_ptr<AndroidJavaObject>>(&it->second); uri && *uri)
            image = pathOfFileUri((*uri)->uri);
    std::string text;
    if (auto it = intent->extras.find("android.intent.extra.TEXT"); it != intent->extras.end())
        if (const auto* s = std::get_if<std::string>(&it->second)) text = *s;
    show(image, text);
}

void ShareSheet::show(const std::string& imagePath, const std::string& text) {
    using namespace overlay;
    State& s = state();
    s.image = imagePath;
    s.text = text;
    // Requests are counted, those that end below for want of a scene included.
    ++s.shown;
    // This has to come before `open`, which overwrites `current` and would leave the old sheet in
    // the scene with nothing here to reach it by.
    hide();
    auto* sheet = overlay::open(current, "ShareSheet", kDialogsOrder);
    if (!sheet) return;
    // No shade handler is passed, so a press beside the card closes nothing. The lowest button is
    // centred at -670 and is 120 high, so it ends at -730, inside the card's edge at -750.
    SceneObject& card = modalCard(sheet->object(), "ShareShade", "ShareCard", {0.0f, 0.0f}, {940.0f, 1500.0f}).card;
    overlay::text(card, "ShareTitle", "Share", 72.0f, {0.0f, 640.0f}, {820.0f, 100.0f}, kWhite, true);
    SceneObject& picture = element(card, "SharePicture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 170.0f}, {500.0f, 800.0f});
    image(picture, imagePath);
    overlay::text(card, "ShareText", text, 36.0f, {0.0f, -300.0f}, {840.0f, 110.0f}, kSky).wordWrap = true;
    // A path keeps its both ends: the folder it starts from and the file's name.
    overlay::text(card, "SharePath", imagePath, 26.0f, {0.0f, -390.0f}, {840.0f, 60.0f}, kWhite).overflow =
        Text::Overflow::middleEllipsis;
    button(card, "ShareOpenFolder", "Open folder", {-215.0f, -520.0f}, {400.0f, 130.0f},
           [] { ShareSheet::openFolder(); });
    button(card, "ShareCopyPath", "Copy path", {215.0f, -520.0f}, {400.0f, 130.0f}, [] { ShareSheet::copyPath(); });
    button(card, "ShareClose", "Close", {0.0f, -670.0f}, {400.0f, 120.0f}, [] { ShareSheet::hide(); });
}

void ShareSheet::hide() {
    if (auto* sheet = current.get()) sheet->scene().destroy(sheet->object());
    current = {};
}

bool ShareSheet::openFolder() {
    const std::string image = state().image;
    if (image.empty()) return false;
    // `/pictures/a.png` gives `/pictures`; a bare `a.png` gives an empty path, which `UrlOpener`
    // refuses.
    return UrlOpener::openFolder(std::filesystem::path(image).parent_path().string());
}

bool ShareSheet::copyPath() {
    State& s = state();
    if (s.image.empty()) return false;
    // Noted before the clipboard is tried, whatever its result.
    s.copied = s.image;
    return Clipboard::copy(s.image);
}

std::string ShareSheet::lastImage() { return state().image; }
std::string ShareSheet::lastText() { return state().text; }
std::string ShareSheet::copied() { return state().copied; }
int ShareSheet::shownCount() { return state().shown; }

}  // namespace engine
