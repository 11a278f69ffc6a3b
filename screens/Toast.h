#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

/// A short message low on the screen, over every screen, that answers a press which shows nothing else
/// ("3 more coins needed", "Sound off"). One at a time: a new one replaces the one shown. It may carry one
/// button, which acts and closes it. It counts unscaled time, so it goes on over a paused run; while an
/// advert fills the screen it waits behind it, its time stopped.
class Toast : public engine::Component {
public:
    static inline engine::Ref<Toast> instance;

    float secondsShown = 2.5f;       ///< a plain toast, before it fades (tunable)
    float secondsWithButton = 7.0f;  ///< one with a button: time to read it and reach for it (tunable)
    float fadeSeconds = 0.3f;
    /// The label's centre and width alone on the card and beside the button (card units; tunable).
    engine::Vec2 labelAlone{0.0f, 820.0f};
    engine::Vec2 labelBesideButton{-185.0f, 480.0f};

    engine::Ref<engine::SceneObject> panel;  ///< the card, shown while a toast is up
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> buttonLabel;

    /// Shows `text` on the scene's toast; without one, the text still reaches the log.
    static void show(const std::string& text);
    static void show(const std::string& text, const std::string& buttonText, std::function<void()> action);

    void Show(const std::string& text, const std::string& buttonText = {}, std::function<void()> action = {});
    void Hide();
    bool shown() const;
    std::string shownText() const;
    std::string shownButton() const;

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    void pressed();
    /// Hides the card while an advert fills the screen, shows it again after; true while one does.
    bool behindAd();
    std::function<void()> action_;
    float left_ = 0.0f;  ///< unscaled seconds before it goes
    bool up_ = false;    ///< a toast is being shown (its card may wait behind an advert)
};
