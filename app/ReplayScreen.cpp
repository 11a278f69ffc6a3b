#include "app/ReplayScreen.h"

#include "game/helpers/Util.h"
#include "game/rules/Timer.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/services/OverlayKit.h"

namespace ov = engine::overlay;

void ReplayScreen::open(engine::Scene& scene) {
    engine::SceneObject& canvas = ov::canvas(scene, "ReplayMarker", ov::kScreensOrder);
    // Over the score row, in the strip no screen of the run uses, so that the tutorial's and the pause's
    // titles stay readable under it; the canvas counts in units of a 1080x1920 screen.
    engine::SceneObject& band =
        ov::element(canvas, "ReplayBand", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -66.0f}, {1000.0f, 96.0f});
    ov::image(band, "panel.svg").preserveAspect = false;
    marker_ = &ov::text(band, "ReplayText", "REPLAY", 44.0f, {0.0f, 0.0f}, {960.0f, 96.0f}, ov::kGold, true);
    canvas.setActive(runStart_ == 0);
    engine::Log::info("Watching a replay: Esc or B leaves it, Space or X doubles the speed");
}

bool ReplayScreen::shows(std::int64_t frame) const {
    if (frame < runStart_) return false;
    return !doubled_ || (frame - runStart_) % 2 == 1;
}

// The run's own time goes with the mark, as the game-over screen counts it.
void ReplayScreen::label() {
    if (!marker_) return;
    const float seconds = Timer::instance ? Timer::instance->timer : 0.0f;
    // The keys are on the mark itself: a watcher who came from the game-over screen has read no help.
    marker_->text = "REPLAY  " + Util::getDurationString(seconds) + (doubled_ ? "  \u00d72" : "") +
                    "     ESC LEAVES   SPACE " + (doubled_ ? "\u00d71" : "\u00d72");
}

bool ReplayScreen::afterFrame(std::int64_t frame) {
    using engine::Input;
    if (frame + 1 == runStart_ && marker_) marker_->object().transform().root().object().setActive(true);
    if (Input::keyPressedWhileMuted(engine::Key::escape) || Input::padButtonPressedWhileMuted(engine::PadButton::b)) {
        engine::Log::info("The watcher left the replay after frame " + std::to_string(frame));
        return false;
    }
    if (Input::keyPressedWhileMuted(engine::Key::space) || Input::padButtonPressedWhileMuted(engine::PadButton::x)) {
        doubled_ = !doubled_;
        engine::Log::info(doubled_ ? "The replay plays at double speed" : "The replay plays at its own speed");
    }
    label();
    return true;
}
