/*
 * Sets the engine up as the recording began and feeds its events back frame by frame. restoreStore
 * and restoreRandom belong before the scene loads and checkStart after it; then frameSeconds and
 * feed serve each frame, and compare judges the end. No position is kept here: the caller passes
 * the frame number.
 */
#include "app/replay/ReplayPlayer.h"

#include <fmt/format.h>

#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/Context.h"
#include "platform/core/Random.h"
#include "platform/core/SafeText.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"

void ReplayPlayer::restoreStore() const {
    engine::PrefsStore::openInMemory();
    for (const auto& [key, value] : rec_.store) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            engine::PrefsStore::setInt(key, *i);
        else
            engine::PrefsStore::setString(key, std::get<std::string>(value));
    }
}

void ReplayPlayer::restoreRandom() const {
    std::istringstream state(rec_.randomState);
    state >> engine::Context::current().random().bits;  // the reader checked that it reads
}

std::string ReplayPlayer::checkStart(std::int32_t difficulty, const std::string& plane, const std::string& name) const {
    const std::string shown = engine::quoted(name, engine::kWholePath);
    if (plane != rec_.plane)
        return fmt::format("replay {}: it flies the plane {}, which its own records do not own", shown,
                           engine::quoted(rec_.plane, 40));
    if (difficulty != rec_.difficulty)
        return fmt::format("replay {}: its records name another difficulty than the recorded one", shown);
    return {};
}

float ReplayPlayer::frameSeconds(std::int64_t frame) const {
    // A frame outside the recording has length 0, and feed likewise does nothing for it.
    return frame >= 0 && frame < frames() ? rec_.frames[static_cast<std::size_t>(frame)].seconds : 0.0f;
}

void ReplayPlayer::feed(std::int64_t frame, const engine::Vec2& areaNow) const {
    if (frame < 0 || frame >= frames()) return;
    const engine::Vec2 recorded{rec_.areaWidth, rec_.areaHeight};
    // An area without size gives no scale, so positions then pass unchanged. Otherwise they are
    // stretched: recorded at 540 by 960 and played at 1080 by 1920, (270, 480) becomes (540, 960).
    const bool same = areaNow == recorded || areaNow.x <= 0.0f || areaNow.y <= 0.0f;
    for (const Recording::Event& e : rec_.frames[static_cast<std::size_t>(frame)].events) {
        if (!e.input) {
            engine::Application::notifyFocusLost();
            continue;
        }
        // The scaling works on a copy, so the recording keeps its own positions and a frame can be
        // fed again at another size.
        engine::InputEvent in = e.event;
        if (!same) in.position *= areaNow / recorded;
        engine::Input::feed(in);
    }
}

std::string ReplayPlayer::compare(const Recording::Outcome& got) const {
    const Recording::Outcome& want = rec_.outcome;
    if (got.frames < want.frames) return {};  // stopped early: nothing to compare
    // Only score and death frame decide; a difference in the run's time is not reported.
    if (got.score == want.score && got.deathFrame == want.deathFrame) return {};
    return fmt::format(
        "the replay went otherwise than the recorded run: score {} (recorded {}), plane lost in "
        "frame {} (recorded {})",
        got.score, want.score, got.deathFrame, want.deathFrame);
}
