#pragma once
// Box2D's box around a circle and its overlap test of two circles, written out so that the trigger world's
// hottest calls are inlined: the same float operations in the same order as the library's, so the same
// answers to the bit (CircleTests_test holds them against the library).
// Its steps follow Box2D's, Copyright (c) 2019 Erin Catto, under the MIT licence (packaging/copyright).
#include <box2d/box2d.h>

namespace engine {

/// The box of `circle` placed by `xf`, as b2CircleShape::ComputeAABB makes it.
inline void circleBox(b2AABB& box, const b2CircleShape& circle, const b2Transform& xf) {
    const b2Vec2 p = xf.p + b2Mul(xf.q, circle.m_p);
    box.lowerBound.Set(p.x - circle.m_radius, p.y - circle.m_radius);
    box.upperBound.Set(p.x + circle.m_radius, p.y + circle.m_radius);
}

/// Whether two placed circles overlap, as b2TestOverlap finds it: Box2D's distance routine, which for two
/// points is the length of their difference, less both radii when they are further apart than those (and
/// than one float epsilon), under ten epsilons.
inline bool circlesOverlap(const b2CircleShape& a, const b2Transform& xfA, const b2CircleShape& b,
                           const b2Transform& xfB) {
    const b2Vec2 pa = b2Mul(xfA, a.m_p);
    const b2Vec2 pb = b2Mul(xfB, b.m_p);
    const float distance = b2Distance(pa, pb);
    const float radii = a.m_radius + b.m_radius;
    if (distance > radii && distance > b2_epsilon) return distance - radii < 10.0f * b2_epsilon;
    return true;
}

}  // namespace engine
