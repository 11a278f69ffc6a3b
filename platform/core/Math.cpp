#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/norm.hpp>

namespace engine {

Quat eulerDegrees(const Vec3& degrees) {
    const Quat qx = glm::angleAxis(degrees.x * kDeg2Rad, kRight);
    const Quat qy = glm::angleAxis(degrees.y * kDeg2Rad, kUp);
    const Quat qz = glm::angleAxis(degrees.z * kDeg2Rad, kForward);
    return qy * qx * qz;
}

Quat angleAxisDegrees(float degrees, const Vec3& axis) {
    const float len = glm::length(axis);
    if (len <= 0.0f) return identityRotation();
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len <= 1e-9f) return identityRotation();
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length2(r) < 1e-12f) {
        // Looking straight along `up`: any right axis perpendicular to f will do.
        r = glm::cross(kForward, f);
        if (glm::length2(r) < 1e-12f) r = kRight;
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

template <class V>
static V moveTowardsVec(const V& current, const V& target, float maxDelta) {
    const V delta = target - current;
    const float dist = glm::length(delta);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + delta / dist * maxDelta;
}

Vec2 moveTowards(const Vec2& current, const Vec2& target, float maxDelta) {
    return moveTowardsVec(current, target, maxDelta);
}
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    return moveTowardsVec(current, target, maxDelta);
}

Vec3 rotateTowards(const Vec3& current, const Vec3& target, float maxRadians) {
    const float targetLen = glm::length(target);
    if (targetLen <= 1e-9f) return current;
    const Vec3 a = glm::normalize(current);
    const Vec3 b = target / targetLen;
    const float angle = std::acos(glm::clamp(glm::dot(a, b), -1.0f, 1.0f));
    if (angle <= maxRadians) return b;
    Vec3 axis = glm::cross(a, b);
    if (glm::length2(axis) < 1e-12f) {
        // Exactly opposite: turn about any axis perpendicular to `a`, preferring the world up.
        axis = glm::cross(a, kUp);
        if (glm::length2(axis) < 1e-12f) axis = glm::cross(a, kRight);
    }
    axis = glm::normalize(axis);
    return glm::normalize(glm::angleAxis(maxRadians, axis) * a);
}

Quat yawTowards(const Quat& rotation, const Vec3& target, float maxRadians) {
    if (rotation.x != 0.0f || rotation.z != 0.0f) {
        const Vec3 nose = rotateTowards(rotation * kForward, Vec3{target.x, 0.0f, target.z}, maxRadians);
        return lookRotation(nose);
    }
    // A turn about +Y by a is (cos a/2, 0, sin a/2, 0); these compose like complex numbers, w + y i.
    const float reach = std::sqrt(target.x * target.x + target.z * target.z);
    if (reach <= 1e-9f) return rotation;
    // The target's turn, from the half-way direction between +Z and the target; behind the origin, from
    // its mirror image, which loses nothing to cancellation.
    float w = reach + target.z, y = target.x;
    if (target.z < 0.0f) {
        w = std::fabs(target.x);
        y = std::copysign(reach - target.z, target.x);
    }
    const float inv = 1.0f / std::sqrt(w * w + y * y);
    w *= inv;
    y *= inv;
    // The turn still to go, taken the short way (its w not negative).
    float dw = w * rotation.w + y * rotation.y, dy = y * rotation.w - w * rotation.y;
    if (dw < 0.0f) {
        dw = -dw;
        dy = -dy;
    }
    // A frame's turns share their limit: its half angle's cosine and sine are kept for the next call.
    thread_local float lastStep = 0.0f, lastCos = 1.0f, lastSin = 0.0f;
    const float step = std::clamp(0.5f * maxRadians, 0.0f, 0.5f * kPi);
    if (step != lastStep) {
        lastStep = step;
        lastCos = std::cos(step);
        lastSin = std::sin(step);
    }
    if (dw >= lastCos) return Quat{w, 0.0f, y, 0.0f};
    const float c = lastCos, s = dy < 0.0f ? -lastSin : lastSin;
    float nw = c * rotation.w - s * rotation.y, ny = c * rotation.y + s * rotation.w;
    // Turn after turn rounding would drift off unit length; one Newton step pulls it back.
    const float fix = 0.5f * (3.0f - (nw * nw + ny * ny));
    nw *= fix;
    ny *= fix;
    return Quat{nw, 0.0f, ny, 0.0f};
}

Rect Rect::around(const Vec2 (&points)[4]) {
    Vec2 lo = points[0], hi = points[0];
    for (const Vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float angleDegrees(const Vec2& from, const Vec2& to) {
    const float denom = std::sqrt(glm::length2(from) * glm::length2(to));
    if (denom < 1e-15f) return 0.0f;
    const float cosv = glm::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(cosv) * kRad2Deg;
}

}  // namespace engine
