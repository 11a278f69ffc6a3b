#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

class Scene;
class Transform;

/// Smooth motion at any frame rate: remembers where each drawn hierarchy's root stood before and after
/// the last fixed step, and for the time of a drawing puts it between the two by how far the clock has
/// run into the next step. The game, its contacts and everything it stores keep the stepped positions:
/// the drawing gives every root back exactly as it was. A root moved outside the steps (a teleport, a
/// turn in a frame hook) is drawn where it is.
class MotionInterpolator {
public:
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    /// A transform put somewhere new inside a fixed step (a camera snapped onto a new plane): its root is
    /// drawn where that step leaves it, not on the way there.
    static void jumped(Transform& transform);

    void stepBegins(Scene& scene);
    void stepEnded();

    /// Moves the roots to their drawn places for a drawing at `fraction` (0..1) of the next step.
    void apply(float fraction);
    /// Gives every root moved by `apply` its own place back, bit for bit.
    void restore();

private:
    struct Motion {
        Handle object;
        Vec3 fromPosition{0.0f}, toPosition{0.0f};
        Quat fromRotation = identityRotation(), toRotation = identityRotation();
        std::uint64_t began = 0;  ///< the step it was seen at the start of
        std::uint64_t ended = 0;  ///< the step it was seen at the end of
    };
    struct Saved {
        Transform* root;
        Vec3 position;
        Quat rotation;
    };
    void track(Transform& root);

    bool enabled_ = true;
    std::uint64_t step_ = 0;
    std::unordered_map<const Transform*, Motion> motions_;
    std::vector<Saved> saved_;
};

}  // namespace engine
