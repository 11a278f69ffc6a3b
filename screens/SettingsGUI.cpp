#include "screens/SettingsGUI.h"

#include "game/rules/ScoreHandler.h"
#include "game/settings/Difficulty.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundsManager.h"
#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "screens/GUIManager.h"

namespace {

void buttonSound() {
    if (SoundsManager::instance) SoundsManager::instance->PlayMenuButtonSound();
}

GameSettings* settings() { return GameSettings::instance.get(); }
// What the next run plays: a player who has not chosen sees the gentle first runs named, not Classic.
Difficulty::Level nextRunDifficulty() {
    return Difficulty::forRunAfter(ScoreHandler::instance ? ScoreHandler::instance->numberOfGames : 0);
}

void show(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (auto* t = text.get()) t->text = value;
}

const char* onOff(bool on) { return on ? "ON" : "OFF"; }

/// Every value of the panel reads in capitals, as its labels do (the player's name excepted: it is theirs).
std::string capitals(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

/// Drops the last UTF-8 character.
void dropLast(std::string& text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80) return;  // not a continuation byte: the character's first byte is gone
    }
}

}  // namespace

void SettingsGUI::onCreate() { instance = this; }

void SettingsGUI::Open() {
    if (isOpen()) return;
    if (auto* s = settings()) s->Reload();
    showScreen(object());
    refresh();
}

void SettingsGUI::Close() {
    if (!isOpen()) return;
    finishName();
    object().setActive(false);
}

bool SettingsGUI::isOpen() const { return object().activeInHierarchy(); }

bool SettingsGUI::typing() {
    // Also in the frame whose Enter or Escape ended the typing: that key belongs to the field.
    return instance && instance->isOpen() &&
           (instance->editingName_ || instance->typedInFrame_ == engine::Time::frameCount());
}

void SettingsGUI::onDisable() { finishName(); }

void SettingsGUI::OnMusicDownClick() {
    buttonSound();
    if (auto* s = settings()) s->SetMusicVolume(s->musicVolume - kVolumeStep);
}
void SettingsGUI::OnMusicUpClick() {
    buttonSound();
    if (auto* s = settings()) s->SetMusicVolume(s->musicVolume + kVolumeStep);
}
void SettingsGUI::OnEffectsDownClick() {
    if (auto* s = settings()) s->SetEffectsVolume(s->effectsVolume - kVolumeStep);
    buttonSound();  // after the change: the click is heard at the new level
}
void SettingsGUI::OnEffectsUpClick() {
    if (auto* s = settings()) s->SetEffectsVolume(s->effectsVolume + kVolumeStep);
    buttonSound();
}
void SettingsGUI::OnFullscreenClick() {
    buttonSound();
    if (auto* s = settings()) s->SetFullscreen(!s->fullscreen);
}
void SettingsGUI::OnFrameRateClick() {
    buttonSound();
    if (auto* s = settings())
        s->SetFrameRate(s->frameRate == GameSettings::FrameRate::sixty ? GameSettings::FrameRate::display
                                                                       : GameSettings::FrameRate::sixty);
}
void SettingsGUI::OnReducedMotionClick() {
    buttonSound();
    if (auto* s = settings()) s->SetReducedMotion(!s->reducedMotion);
}
void SettingsGUI::OnDifficultyClick() {
    buttonSound();
    // From First flights a press chooses Classic, the game proper; after that it toggles.
    if (auto* s = settings())
        s->SetDifficulty(nextRunDifficulty() == Difficulty::Level::Classic ? Difficulty::Level::Relaxed
                                                                           : Difficulty::Level::Classic);
}

void SettingsGUI::OnNameClick() {
    buttonSound();
    if (editingName_) {
        finishName();
        return;
    }
    editingName_ = true;
    draft_ = settings() ? settings()->playerName : std::string();
}

void SettingsGUI::finishName() {
    if (!editingName_) return;
    editingName_ = false;
    typedInFrame_ = engine::Time::frameCount();
    if (auto* s = settings()) s->SetPlayerName(draft_);
}

void SettingsGUI::OnBackButtonClick() {
    if (!isOpen()) return;
    buttonSound();
    Close();
}

void SettingsGUI::type() {
    using engine::Input;
    using engine::Key;
    draft_ = GameSettings::cleanName(draft_ + Input::typedText(), false);  // blanks are trimmed at the end
    if (Input::keyPressedThisFrame(Key::backspace)) dropLast(draft_);
    if (Input::keyPressedThisFrame(Key::enter) || Input::keyPressedThisFrame(Key::escape) ||
        Input::padButtonPressedThisFrame(engine::PadButton::a) ||
        Input::padButtonPressedThisFrame(engine::PadButton::b))
        finishName();
}

void SettingsGUI::onUpdate() {
    if (editingName_) type();
    refresh();
}

void SettingsGUI::refresh() {
    const GameSettings* s = settings();
    if (!s) return;
    show(musicText, std::to_string(s->musicVolume) + "%");
    show(effectsText, std::to_string(s->effectsVolume) + "%");
    show(fullscreenText, onOff(s->fullscreen));
    const bool sixty = s->frameRate == GameSettings::FrameRate::sixty;  // a number with its unit, a word alone
    show(frameRateText, std::string(GameSettings::frameRateName(s->frameRate)) + (sixty ? " FPS" : ""));
    show(reducedMotionText, onOff(s->reducedMotion));
    show(difficultyText, capitals(Difficulty::name(nextRunDifficulty())));
    if (editingName_)
        show(nameText, draft_ + "_");  // a caret: the field takes the keys
    else
        show(nameText, s->playerName.empty() ? loginName : s->playerName);
    // A name too long for the field loses its end; while it is typed, its start, so that the caret shows.
    if (auto* t = nameText.get())
        t->overflow = editingName_ ? engine::Text::Overflow::startEllipsis : engine::Text::Overflow::ellipsis;
}
