/*
 * Turns a live session into replay data through a tap on engine::Input. start fills the header,
 * then each beginFrame opens a frame, the tap adds events to it, and afterFrame encodes it into a
 * stream. noteStart must follow start, which clears the header, while soFar joins header and
 * stream without ending the session.
 */
#include "app/replay/Recorder.h"

#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/Context.h"
#include "platform/core/Random.h"

namespace {
// Only neighbours are compared, so a move, a press and a move stay three events in their order.
bool replaces(const engine::InputEvent& before, const engine::InputEvent& now) {
    using Kind = engine::InputEvent::Kind;
    if (before.kind != now.kind) return false;
    return now.kind == Kind::pointerMove || (now.kind == Kind::padAxis && now.code == before.code);
}
}  // namespace

Recorder::~Recorder() {
    // The tap's lambda holds this, so it must be gone before the object is.
    if (recording_) engine::Input::setTap({});
}

void Recorder::start(Start start) {
    start_ = std::move(start);
    rec_ = Recording{};
    rec_.gameVersion = VERDAX_VERSION;
    rec_.seed = start_.seed;
    std::ostringstream state;
    state << engine::Context::current().random().bits;
    rec_.randomState = state.str();
    rec_.adsMode = start_.adsMode;
    rec_.adsEverywhere = start_.adsEverywhere;
    rec_.autopilot = start_.autopilot;
    rec_.areaWidth = start_.area.x;
    rec_.areaHeight = start_.area.y;
    rec_.store = engine::PrefsStore::all();
    focusLosses_ = engine::Application::focusLossCount();
    recording_ = true;
    engine::Input::setTap([this](const engine::InputEvent& e) { onEvent(e); });
}

void Recorder::noteStart(std::int32_t difficulty, const std::string& plane) {
    rec_.difficulty = difficulty;
    rec_.plane = plane;
}

void Recorder::beginFrame(float seconds) {
    if (!recording_) return;
    current_ = Recording::Frame{seconds, {}};
    inFrame_ = true;
}

void Recorder::onEvent(const engine::InputEvent& event) {
    if (!inFrame_ || !listening_) return;  // fed outside a frame, or by the autopilot
    Recording::Event e{true, event, Recording::Happening::focusLost};
    if (start_.areaNow) {
        const engine::Vec2 now = start_.areaNow();
        // A start area of 540 by 960 against 1080 by 1920 now turns (1080, 960) into (540, 480);
        // an area without size is not divided by.
        if (now.x > 0.0f && now.y > 0.0f) e.event.position *= start_.area / now;
    }
    // A move only sets where the pointer is, and a stick's motion where it stands: of several in a row in one
    // frame the last says all (a fast mouse sends a dozen a frame).
    auto& events = current_.events;
    if (!events.empty() && events.back().input && replaces(events.back().event, e.event))
        events.back() = std::move(e);
    else
        events.push_back(std::move(e));
}

void Recorder::afterFrame() {
    if (!recording_ || !inFrame_) return;
    const std::uint64_t losses = engine::Application::focusLossCount();
    // With 4 losses counted and a total of 6, two happenings close the frame, behind its input.
    for (; focusLosses_ < losses; ++focusLosses_)
        current_.events.push_back(Recording::Event{false, {}, Recording::Happening::focusLost});
    frames_.add(current_);
    inFrame_ = false;
}

std::string Recorder::soFar(const Recording::Outcome& outcome, std::int64_t runStart) {
    rec_.outcome = outcome;
    // The stream's own count replaces the caller's, because the reader refuses a file where the
    // two differ.
    rec_.outcome.frames = static_cast<std::int64_t>(frames_.count());
    rec_.runStartFrame = runStart;
    return rec_.serialize(frames_);
}

std::string Recorder::finish(const Recording::Outcome& outcome) {
    if (recording_) engine::Input::setTap({});
    recording_ = false;
    return soFar(outcome, 0);
}
