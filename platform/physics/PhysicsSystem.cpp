#include "platform/physics/PhysicsSystem.h"

#include <box2d/box2d.h>
#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerWorld.h"

namespace engine {
namespace {

/// Smallest half extent or radius handed to Box2D, which rejects empty shapes.
constexpr float kMinExtent = 0.005f;

/// What a fixture was built from; a change rebuilds it.
struct ShapeKey {
    bool circle = false;
    bool sensor = true;
    float a = 0.0f, b = 0.0f;    // half extents, or the radius in `a`
    float cx = 0.0f, cy = 0.0f;  // centre in the body's frame
    bool operator==(const ShapeKey&) const = default;
};

/// The body and fixture types of a world: Box2D's own, or the trigger world's.
template <class World>
struct Kinds {
    using Body = b2Body;
    using Fixture = b2Fixture;
};
template <>
struct Kinds<TriggerWorld> {
    using Body = TriggerWorld::Body;
    using Fixture = TriggerWorld::Fixture;
};

template <class World>
struct FixtureRecord {
    Handle collider;
    Collider* source = nullptr;  ///< the collider, valid while its object is not destroyed
    typename Kinds<World>::Fixture* fixture = nullptr;
    ShapeKey key;
    std::uint32_t stamp = 0;
};

template <class World>
struct BodyRecord {
    typename Kinds<World>::Body* body = nullptr;
    Handle object;
    std::uint32_t stamp = 0;
    std::vector<FixtureRecord<World>> fixtures;
    Rigidbody* moving = nullptr;            ///< the body's Rigidbody while forces move it, from this step's placing
    SceneObject* owner = nullptr;           ///< valid while it is not destroyed
    Rigidbody* rigid = nullptr;             ///< the owner's first live Rigidbody, if any
    std::uint32_t rigidStamp = 0;           ///< the full look that found `rigid`
    Quat rotation{0.0f, 0.0f, 0.0f, 0.0f};  ///< the world rotation `heading` was worked out from
    float heading = 0.0f;
};

/// Bit for bit: a write of the same value leaves Box2D as it was, a zero of the other sign may not.
bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool same(const b2Vec2& a, float x, float y) { return same(a.x, x) && same(a.y, y); }

std::uint64_t pairKey(std::uint64_t a, std::uint64_t b) {
    // Contacts are unordered: the same two objects give the same key either way round.
    if (a > b) std::swap(a, b);
    return a * 0x9E3779B97F4A7C15ull ^ (b + 0x7F4A7C159E3779B9ull + (a << 6) + (a >> 2));
}

/// Heading of a transform in Box2D's frame: counter-clockwise in x–y, while a positive turn about world +Y
/// is clockwise seen from above, hence the sign.
float headingOf(const Quat& r) {
    Vec3 f = r * kForward;
    if (std::fabs(f.x) + std::fabs(f.z) < 1e-6f) f = r * kUp;  // laid flat: its up axis points along the heading
    return std::atan2(-f.x, f.z);
}

ShapeKey keyOf(const Collider& c, bool circle, const Vec3& scale) {
    ShapeKey k;
    k.sensor = c.isTrigger;
    k.cx = c.center.x * scale.x;
    k.cy = c.center.z * scale.z;
    k.circle = circle;
    if (circle) {
        const float radius = static_cast<const CircleCollider&>(c).radius;
        k.a = std::max(kMinExtent, std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.z)));
    } else {
        const Vec3& size = static_cast<const BoxCollider&>(c).size;
        k.a = std::max(kMinExtent, std::fabs(size.x * scale.x) * 0.5f);
        k.b = std::max(kMinExtent, std::fabs(size.z * scale.z) * 0.5f);
    }
    return k;
}

/// One physics pass over a world of either kind; the scene's bodies are kept in step with its objects.
class Pass {
public:
    virtual ~Pass() = default;
    /// One step; false, with nothing stepped, when the scene holds a solid collider this kind cannot take.
    virtual bool step(Scene& scene, float dt) = 0;
    virtual void clear() = 0;
    virtual std::size_t bodyCount() const = 0;
    virtual std::size_t lastContactCount() const = 0;
};

template <class World>
struct Bodies final : public Pass, public b2ContactListener, public TriggerWorld::Listener {
    using BodyEntry = BodyRecord<World>;
    using FixtureEntry = FixtureRecord<World>;
    static constexpr bool kTriggersOnly = std::is_same_v<World, TriggerWorld>;

    World world = makeWorld();
    std::unordered_map<std::uint64_t, BodyEntry> bodies;
    /// A contact begun in this step, between the objects `a` and `b`.
    struct Began {
        std::uint64_t key = 0;  ///< the pair, either way round
        Handle a, b;
        bool repeat = false;  ///< the same two objects met earlier in the step, through other shapes
    };
    std::vector<Began> begun;
    std::vector<std::pair<std::uint64_t, std::size_t>> seen;  ///< scratch of `dropRepeats`
    std::uint32_t stamp = 0;
    std::uint64_t rosterSeen = ~0ull;  ///< the roster's count at the last full look at the scene
    std::vector<BodyEntry*> order;     ///< the bodies in the order the full look places them
    std::size_t lastContacts = 0;
    float stepLength = 0.02f;
    bool metSolid = false;       ///< the last full look found a solid collider, which only a full world takes
    bool severalShapes = false;  ///< some body has more than one fixture, so two objects may meet twice at once

    static World makeWorld() {
        if constexpr (kTriggersOnly) {
            return World{};
        } else {
            return World{b2Vec2{0.0f, 0.0f}};
        }
    }

    Bodies() {
        // A body moved only by SetTransform would fall asleep and stop reporting contacts.
        if constexpr (!kTriggersOnly) world.SetAllowSleeping(false);
        world.SetContactListener(this);
    }

    bool step(Scene& scene, float dt) override {
        stepLength = dt;
        sync(scene);
        if (metSolid) return false;
        world.Step(dt, 6, 2);
        writeBack();
        dispatch(scene);
        return true;
    }

    std::size_t bodyCount() const override { return bodies.size(); }
    std::size_t lastContactCount() const override { return lastContacts; }

    void BeginContact(b2Contact* contact) override {
        began(contact->GetFixtureA()->GetBody()->GetUserData().pointer,
              contact->GetFixtureB()->GetBody()->GetUserData().pointer);
    }

    void began(std::uintptr_t userA, std::uintptr_t userB) override {
        // Only collected here: the game's rules may destroy objects, which must wait until after Step.
        const auto a = static_cast<std::uint64_t>(userA);
        const auto b = static_cast<std::uint64_t>(userB);
        if (a == b) return;
        begun.push_back(Began{pairKey(a, b), Handle{static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(a)},
                              Handle{static_cast<std::uint32_t>(b >> 32), static_cast<std::uint32_t>(b)}});
    }

    BodyEntry& bodyFor(SceneObject& o) {
        BodyEntry& e = bodies[o.handle().key()];
        if (!e.body) {
            // Every body is dynamic: Box2D reports nothing between two kinematic bodies, and items moved by
            // code (the plane, the pickups) must still meet each other. Code-moved ones are placed every step.
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.gravityScale = 0.0f;
            def.fixedRotation = true;
            def.allowSleep = false;
            def.userData.pointer = static_cast<uintptr_t>(o.handle().key());
            const Vec3 p = o.transform().position();
            def.position.Set(p.x, p.z);
            def.angle = engine::headingOf(o.transform().rotation());
            e.body = world.CreateBody(&def);
            e.object = o.handle();
        }
        e.owner = &o;
        return e;
    }

    void syncFixture(BodyEntry& e, Collider& c, bool isCircle) {
        const ShapeKey key = keyOf(c, isCircle, c.transform().lossyScale());
        if (kTriggersOnly && !key.sensor) {
            metSolid = true;
            return;
        }
        auto it = std::find_if(e.fixtures.begin(), e.fixtures.end(),
                               [&](const FixtureEntry& f) { return f.collider == c.handle(); });
        if (it == e.fixtures.end()) {
            e.fixtures.push_back(FixtureEntry{c.handle(), &c, nullptr, key, 0});
            it = e.fixtures.end() - 1;
        } else if (!(it->key == key)) {
            e.body->DestroyFixture(it->fixture);
            it->fixture = nullptr;
            it->key = key;
        }
        it->stamp = stamp;
        it->source = &c;
        if (it->fixture) return;
        b2FixtureDef def;
        def.isSensor = key.sensor;
        def.density = 0.0f;  // the mass comes from the Rigidbody, not the shape
        b2PolygonShape box;
        b2CircleShape circle;
        if (key.circle) {
            circle.m_radius = key.a;
            circle.m_p.Set(key.cx, key.cy);
            def.shape = &circle;
        } else {
            box.SetAsBox(key.a, key.b, b2Vec2{key.cx, key.cy}, 0.0f);
            def.shape = &box;
        }
        it->fixture = e.body->CreateFixture(&def);
    }

    void destroyBody(BodyEntry& e) {
        if (e.body) world.DestroyBody(e.body);
        e.body = nullptr;
        e.fixtures.clear();
    }

    /// Nothing joined or left and no shape changed since the last full look: only the bodies are placed,
    /// in the same order, writing to Box2D only what changed.
    bool quickSync() {
        if (BodyRoster::current().changes != rosterSeen) return false;
        for (BodyEntry* e : order) {
            if (e->owner->isDestroyed()) return false;
            // Every fixture sits on the body's own object, so one scale serves them all.
            const Vec3 scale = e->owner->transform().lossyScale();
            for (const FixtureEntry& f : e->fixtures)
                if (!(keyOf(*f.source, f.key.circle, scale) == f.key)) return false;
        }
        for (BodyEntry* e : order) place(*e);
        return true;
    }

    void sync(Scene& scene) {
        if (!quickSync()) fullSync(scene);
    }

    /// Bodies for live colliders and rigid bodies; bodies of destroyed, inactive or disabled ones are dropped.
    void fullSync(Scene& scene) {
        rosterSeen = BodyRoster::current().changes;
        ++stamp;
        metSolid = false;
        severalShapes = false;
        for (const bool circle : {false, true}) {
            // Making bodies never touches the scene's lists, so they are walked as they stand.
            for (Component* c : circle ? scene.all<CircleCollider>() : scene.all<BoxCollider>()) {
                if (metSolid) return;
                if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
                BodyEntry& e = bodyFor(c->object());
                e.stamp = stamp;
                syncFixture(e, *static_cast<Collider*>(c), circle);
            }
        }
        for (Component* c : scene.all<Rigidbody>()) {
            if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
            BodyEntry& e = bodyFor(c->object());
            e.stamp = stamp;
            if (e.rigidStamp == stamp) continue;  // a second one on the same object changes nothing
            e.rigid = static_cast<Rigidbody*>(c);
            e.rigidStamp = stamp;
        }
        order.clear();
        for (auto it = bodies.begin(); it != bodies.end();) {
            BodyEntry& e = it->second;
            if (e.stamp != stamp) {
                destroyBody(e);
                it = bodies.erase(it);
                continue;
            }
            for (auto f = e.fixtures.begin(); f != e.fixtures.end();) {
                if (f->stamp != stamp) {
                    e.body->DestroyFixture(f->fixture);
                    f = e.fixtures.erase(f);
                } else {
                    ++f;
                }
            }
            if (e.rigidStamp != stamp) e.rigid = nullptr;  // none, or only one that is switched off
            severalShapes |= e.fixtures.size() > 1;
            order.push_back(&e);
            place(e);
            ++it;
        }
    }

    static Rigidbody* movingBody(const BodyEntry& e) {
        Rigidbody* rb = e.rigid;
        return rb && rb->enabled() && !rb->isKinematic ? rb : nullptr;
    }

    static float headingOf(BodyEntry& e, const Quat& r) {
        if (!(r == e.rotation)) {
            e.rotation = r;
            e.heading = engine::headingOf(r);
        }
        return e.heading;
    }

    void place(BodyEntry& e) {
        const Transform& t = e.owner->transform();
        const Vec3 p = t.position();
        const float angle = headingOf(e, t.rotation());
        const b2Vec2 bp = e.body->GetPosition();
        const bool moved = bp.x != p.x || bp.y != p.z;
        e.moving = movingBody(e);
        if (Rigidbody* rb = e.moving) {
            // A body moved by forces is teleported only when code moved it; its turn (set by code, e.g. a
            // missile's homing) is reached through an angular velocity over the step, so Box2D moves it once
            // per step instead of re-filing it in its broad phase twice.
            if (moved) e.body->SetTransform(b2Vec2{p.x, p.z}, angle);
            const float mass = rb->mass > 0.0f ? rb->mass : 1.0f;
            if (e.body->GetMass() != mass || e.body->IsFixedRotation()) {
                e.body->SetFixedRotation(false);
                b2MassData md{mass, b2Vec2{0.0f, 0.0f}, mass};
                e.body->SetMassData(&md);
            }
            const float damping = std::max(0.0f, rb->drag);
            if (!same(e.body->GetLinearDamping(), damping)) e.body->SetLinearDamping(damping);
            if (!same(e.body->GetLinearVelocity(), rb->velocity.x, rb->velocity.z))
                e.body->SetLinearVelocity(b2Vec2{rb->velocity.x, rb->velocity.z});
            const float spin = wrapAngle(angle - e.body->GetAngle()) / stepLength;
            if (!same(e.body->GetAngularVelocity(), spin)) e.body->SetAngularVelocity(spin);
            if (rb->pendingForce.x != 0.0f || rb->pendingForce.z != 0.0f)
                e.body->ApplyForceToCenter(b2Vec2{rb->pendingForce.x, rb->pendingForce.z}, true);
            rb->pendingForce = Vec3{0.0f};
        } else {
            if (moved || e.body->GetAngle() != angle) e.body->SetTransform(b2Vec2{p.x, p.z}, angle);
            if (!e.body->IsFixedRotation()) e.body->SetFixedRotation(true);
            if (!same(e.body->GetLinearVelocity(), 0.0f, 0.0f)) e.body->SetLinearVelocity(b2Vec2{0.0f, 0.0f});
            if (!same(e.body->GetAngularVelocity(), 0.0f)) e.body->SetAngularVelocity(0.0f);
            if (!same(e.body->GetLinearDamping(), 0.0f)) e.body->SetLinearDamping(0.0f);
        }
    }

    static float wrapAngle(float a) {
        while (a > b2_pi) a -= 2.0f * b2_pi;
        while (a < -b2_pi) a += 2.0f * b2_pi;
        return a;
    }

    /// Only what Box2D moved goes back to the transforms and bodies.
    void writeBack() {
        for (BodyEntry* e : order) {
            Rigidbody* rb = e->moving;  // nothing runs between placing and here that could destroy it
            if (!rb) continue;
            Transform& t = e->owner->transform();  // the Rigidbody's own object, reached without a call
            const b2Vec2 bp = e->body->GetPosition();
            const b2Vec2 v = e->body->GetLinearVelocity();
            const bool still = !t.parent() && same(t.localPosition.x, bp.x) && same(t.localPosition.z, bp.y);
            if (!still) t.setPosition(Vec3{bp.x, t.position().y, bp.y});
            rb->velocity = Vec3{v.x, 0.0f, v.y};
        }
    }

    /// Two objects that touch through more than one pair of shapes are told once, at the first.
    void dropRepeats(std::vector<Began>& list) {
        if (list.size() < 2) return;
        seen.clear();
        for (std::size_t i = 0; i < list.size(); ++i) seen.emplace_back(list[i].key, i);
        std::sort(seen.begin(), seen.end());
        bool any = false;
        for (std::size_t i = 1; i < seen.size(); ++i)
            if (seen[i].first == seen[i - 1].first) any = list[seen[i].second].repeat = true;
        if (any) std::erase_if(list, [](const Began& c) { return c.repeat; });
    }

    void dispatch(Scene& scene) {
        if (severalShapes) dropRepeats(begun);  // with one shape a body, each pair of objects begins once
        lastContacts = begun.size();
        for (const Began& c : begun) {
            // Objects destroyed during this frame still have their memory until its end.
            auto* a = static_cast<SceneObject*>(Registry::find(c.a));
            auto* b = static_cast<SceneObject*>(Registry::find(c.b));
            if (a && b) scene.dispatchTriggerBegin(*a, *b);
        }
        begun.clear();
    }

    void clear() override {
        for (auto& [key, e] : bodies) destroyBody(e);
        bodies.clear();
        order.clear();
        rosterSeen = ~0ull;
        severalShapes = false;
        begun.clear();
    }
};

}  // namespace

struct PhysicsSystem::Impl {
    bool fullWorld = false;  ///< a Box2D world whatever the scene holds
    std::unique_ptr<Pass> pass;
};

PhysicsSystem::PhysicsSystem(Kind kind) : impl_(std::make_unique<Impl>()) {
    impl_->fullWorld = kind == Kind::fullWorld;
    if (impl_->fullWorld)
        impl_->pass = std::make_unique<Bodies<b2World>>();
    else
        impl_->pass = std::make_unique<Bodies<TriggerWorld>>();
}
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::physicsStep(Scene& scene, float dt) {
    if (dt <= 0.0f) return;
    if (impl_->pass->step(scene, dt)) return;
    // A solid collider came into play: from now on the scene gets a full world, which solves it.
    impl_->pass->clear();
    impl_->pass = std::make_unique<Bodies<b2World>>();
    impl_->fullWorld = true;
    impl_->pass->step(scene, dt);
}

void PhysicsSystem::beforeReload(Scene&) { impl_->pass->clear(); }

std::size_t PhysicsSystem::bodyCount() const { return impl_->pass->bodyCount(); }
std::size_t PhysicsSystem::lastContactCount() const { return impl_->pass->lastContactCount(); }
bool PhysicsSystem::solvesBodies() const { return impl_->fullWorld; }

}  // namespace engine
