#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Rgba = glm::vec4;  ///< r, g, b, a in 0..1

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

/// World axes: +Y up, play in the X–Z plane, an object's nose along its local +Z.
inline const Vec3 kUp{0.0f, 1.0f, 0.0f};
inline const Vec3 kForward{0.0f, 0.0f, 1.0f};
inline const Vec3 kRight{1.0f, 0.0f, 0.0f};

inline Quat identityRotation() { return Quat{1.0f, 0.0f, 0.0f, 0.0f}; }

/// Rotation from Euler angles in degrees, applied Z first, then X, then Y (yaw last).
Quat eulerDegrees(const Vec3& degrees);
/// Rotation by `degrees` about `axis` (normalised inside).
Quat angleAxisDegrees(float degrees, const Vec3& axis);
/// Rotation whose forward (+Z) axis points along `forward` and whose up axis is as close to `up` as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);

/// Moves `current` towards `target` by at most `maxDelta`; lands exactly on the target when within reach.
float moveTowards(float current, float target, float maxDelta);
Vec2 moveTowards(const Vec2& current, const Vec2& target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
/// Turns direction `current` towards `target` by at most `maxRadians`, keeping unit length.
Vec3 rotateTowards(const Vec3& current, const Vec3& target, float maxRadians);
/// For things that only ever turn about world up: turns `rotation` (a turn about +Y alone) so that its
/// forward heads for `target` in the X–Z plane, by at most `maxRadians` the shorter way round; lands exactly
/// on the target's heading when within reach. The same turn as rotateTowards then lookRotation within float
/// rounding, at a fraction of the cost; any other rotation goes through those two (and comes out upright).
Quat yawTowards(const Quat& rotation, const Vec3& target, float maxRadians);

/// Linear blend with t clamped to 0..1.
inline float lerpClamped(float a, float b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }
inline Vec3 lerpClamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }
inline Rgba lerpClamped(const Rgba& a, const Rgba& b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }

/// Unsigned angle in degrees between two vectors, 0..180.
float angleDegrees(const Vec2& from, const Vec2& to);

/// A rectangle in pixels or world units: position of its lower-left corner and its size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool contains(const Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// The smallest rectangle holding four points.
    static Rect around(const Vec2 (&points)[4]);
};

}  // namespace engine
