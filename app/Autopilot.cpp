#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "game/rules/CarMovementManager.h"
#include "game/rules/FollowIcons.h"
#include "game/rules/Missile.h"
#include "game/rules/VerdaxGameManager.h"
#include "game/steering/SteeringWheel.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/ServiceOverlays.h"
#include "screens/DesktopShortcuts.h"
#include "screens/GameOverGUI.h"
#include "screens/MainMenuGUI.h"
#include "screens/PauseGUI.h"
#include "screens/TutorialGUI.h"

namespace {

/// Half the wheel picture's side on screen, pixels; the picture turns, its diagonal does not.
float wheelRadius(const SteeringWheel& wheel) {
    engine::Vec3 corners[4] = {};
    if (auto* rt = wheel.rectT.get()) rt->getWorldCorners(corners);
    return glm::length(engine::Vec2(corners[2]) - engine::Vec2(corners[0])) * 0.5f * 0.7071f;
}

}  // namespace

void Autopilot::feed(engine::Scene& scene) {
    const auto gm = VerdaxGameManager::instance;
    if (!gm) return;
    using State = VerdaxGameManager::GameState;
    const double now = engine::Time::unscaledTime();
    if (tapping_) {  // a tap is a press and, a frame later, a release at the same place
        engine::Input::pointerUp(tapAt_);
        tapping_ = false;
        return;
    }
    const bool frozen = gm->gameState == State::game && engine::Time::timeScale() == 0.0f;
    if (gm->gameState != State::game || frozen) {
        lift();
        if (gm->gameState == State::shop) return;  // the shop is for people
        if (waitingSince_ < 0.0) waitingSince_ = now;
        const float wait = gm->gameState == State::gameover ? gameOverWait : menuWait;
        if (now - waitingSince_ < wait) return;
        // An ad or a dialog in front goes first, as a player's Escape would close it; a rewarded video is
        // watched to its end first, as a player after the reward would.
        if (engine::ServiceOverlays::anyOpen()) {
            const bool videoRuns =
                engine::AdsSdk::showing() == engine::AdsSdk::Showing::rewarded && !engine::AdsSdk::rewardEarned();
            if (!videoRuns) engine::ServiceOverlays::closeTop();
            return;
        }
        // The tutorial (or a pause) stands in front of a run: its main button closes it.
        if (frozen) {
            if (tapMainButton(scene) == Tap::down) waitingSince_ = -1.0;
            return;
        }
        pressPlay(scene, *gm);
        return;
    }
    waitingSince_ = -1.0;
    if (engine::Time::timeScale() == 0.0f) {
        // A screen froze the run (the first run's tutorial, a pause): close it, as its close button would.
        lift();
        if (auto* tutorial = scene.findObjectOfType<TutorialGUI>()) tutorial->OnCloseButtonClick();
        if (auto* pause = scene.findObjectOfType<PauseGUI>()) pause->OnCloseButtonClick();
        return;
    }
    const auto wheel = SteeringWheel::instance;
    if (!wheel || !wheel->object().activeInHierarchy()) {
        lift();
        return;
    }
    steer(desiredWheelAngle());
}

Autopilot::Tap Autopilot::tapMainButton(engine::Scene& scene) {
    const auto* keys = scene.findObjectOfType<DesktopShortcuts>();
    engine::Button* button = keys ? keys->mainButton() : nullptr;
    auto* rect = button ? button->object().get<engine::RectTransform>() : nullptr;
    if (!rect) return Tap::none;
    if (!button->interactable || button->transform().localScale.x < 0.99f) return Tap::notYet;  // popping in
    tapAt_ = rect->screenRect().center();
    engine::Input::pointerDown(tapAt_);
    tapping_ = true;
    return Tap::down;
}

void Autopilot::pressPlay(engine::Scene& scene, VerdaxGameManager& gm) {
    const bool menu = gm.gameState == VerdaxGameManager::GameState::menu;
    const auto* keys = scene.findObjectOfType<DesktopShortcuts>();
    const engine::Button* main = keys ? keys->mainButton() : nullptr;
    // Play again starts the next run too, straight after the reload.
    const bool starts = main && (main == keys->playButton.get() || main == keys->playAgainButton.get());
    const Tap tap = tapMainButton(scene);
    if (tap == Tap::notYet) return;
    waitingSince_ = -1.0;
    if (tap == Tap::down) {
        if (starts) engine::Log::info("Autopilot starts a run");
        return;
    }
    auto* over = scene.findObjectOfType<GameOverGUI>();
    if (!menu && !over && keys) return;  // a screen without a main button (the one-more-chance offer) decides
    engine::Log::info("Autopilot starts a run");
    // A scene without screens: what the play buttons do, the menu's starts a run, the game-over screen's
    // reloads the scene first.
    if (menu) {
        if (auto* m = scene.findObjectOfType<MainMenuGUI>())
            m->OnPlayButtonClick();
        else
            gm.StartGame();
    } else if (over) {
        over->OnPlayButtonClick();
    } else {
        gm.StartGame();
    }
}

namespace {

struct Threat {
    engine::Vec3 position, velocity, nose;
    float steering, force, drag, cap;
};

/// The closest any threat comes to the plane over the next `horizon` seconds if the wheel is held at
/// `wheelAngle`, and where the plane then is; the missiles are flown as they really fly.
std::pair<float, engine::Vec3> foresee(engine::Vec3 plane, engine::Vec3 heading, float turnRate, float speed,
                                       std::vector<Threat> threats, float horizon) {
    constexpr float dt = 0.1f;
    float closest = 1e9f;
    for (float t = 0.0f; t < horizon; t += dt) {
        heading = engine::angleAxisDegrees(turnRate * dt, engine::kUp) * heading;
        plane += heading * speed * dt;
        for (Threat& m : threats) {
            m.nose = engine::rotateTowards(m.nose, plane - m.position, m.steering * dt);
            m.velocity = (m.velocity + m.nose * m.force * dt) / (1.0f + m.drag * dt);
            const float v = glm::length(m.velocity);
            if (v > m.cap) m.velocity *= m.cap / v;
            m.position += m.velocity * dt;
            closest = std::min(closest, glm::length(engine::Vec2{m.position.x - plane.x, m.position.z - plane.z}));
        }
    }
    return {closest, plane};
}

}  // namespace

float Autopilot::desiredWheelAngle() const {
    const auto craft = CarMovementManager::instance;
    if (!craft) return 0.0f;
    const engine::Vec3 p = craft->transform().position();
    const engine::Vec3 heading = craft->transform().forward();
    const float speed = craft->speed * CarMovementManager::kForwardFactor;
    auto icons = FollowIcons::instance;
    std::vector<Threat> threats;
    if (icons)
        for (const auto& entry : icons->SpawnedMissile) {
            if (!entry) continue;
            engine::Transform& root = entry->transform().root();
            auto* missile = root.object().get<Missile>();
            if (!missile || glm::length(root.position() - p) > dangerRadius) continue;
            const auto* body = missile->rigid.get();
            threats.push_back({root.position(), body ? body->velocity : engine::Vec3{0.0f}, root.forward(),
                               missile->steeringPower, missile->SpeedMultiplier / (body ? body->mass : 1.0f),
                               body ? body->drag : 0.0f, missile->maxVelocity});
        }
    engine::Vec3 goal = p + heading * 10.0f;
    if (icons) {
        for (const auto* list : {&icons->SpawnedBonus, &icons->SpawnedPoint})
            if (!list->empty() && list->front()) goal = list->front()->transform().root().position();
    }
    // Try a handful of wheel positions and keep the one that stays clear of the missiles and gets nearest
    // the goal; a near miss is worth more than a point.
    float best = 0.0f, bestScore = -1e9f;
    for (const float wheelAngle : {-170.0f, -90.0f, -35.0f, 0.0f, 35.0f, 90.0f, 170.0f}) {
        const float turnRate =
            std::clamp(wheelAngle, -CarMovementManager::kMaxWheelAngle, CarMovementManager::kMaxWheelAngle) *
            craft->sensivityModifier;
        const auto [closest, end] = foresee(p, heading, turnRate, speed, threats, 1.5f);
        float score = -glm::length(engine::Vec2{goal.x - end.x, goal.z - end.z});
        if (closest < 3.0f) score -= (3.0f - closest) * 40.0f;
        score -= std::fabs(wheelAngle) * 0.002f;  // straight when it makes no difference
        if (score > bestScore) {
            bestScore = score;
            best = wheelAngle;
        }
    }
    return best;
}

void Autopilot::steer(float target) {
    const auto wheel = SteeringWheel::instance;
    const engine::Vec2 c = wheel->centerPoint;
    const float r = std::max(wheelRadius(*wheel) * fingerRadius, SteeringWheel::kDeadZone * 2.0f);
    auto at = [&](float clock) {
        const float a = clock * engine::kDeg2Rad;
        return engine::Vec2{c.x + r * std::sin(a), c.y + r * std::cos(a)};
    };
    if (!holding_) {
        fingerClock_ = 2.0f;  // just right of the top, so the finger can sweep either way
        engine::Input::pointerDown(at(fingerClock_));
        holding_ = true;
        return;
    }
    // The wheel turns by as much as the finger sweeps; sweep by the difference, within half a turn of the
    // top, so that the finger never has to go round.
    const float next = std::clamp(fingerClock_ + (target - wheel->wheelAngle), -170.0f, 170.0f);
    // Large sweeps go in steps, as a finger moves, so the wheel sees every part of the way.
    const float step = std::clamp(next - fingerClock_, -30.0f, 30.0f);
    fingerClock_ += step;
    engine::Input::pointerMove(at(fingerClock_));
}

void Autopilot::lift() {
    if (!holding_) return;
    engine::Input::pointerUp(engine::Input::pointerPosition());
    holding_ = false;
}
