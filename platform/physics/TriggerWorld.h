#pragma once
// A physics world for scenes whose every fixture is a sensor: bodies are only integrated and triggers only
// overlap, so there are no islands, no solver and no step timers. Box2D still does the geometry (its shapes,
// boxes and overlap test); the broad phase is a ProxyTree, which takes the steps of Box2D's dynamic tree.
// Everything else does what b2World does in a sensor-only world, in the same float arithmetic and the same
// order (bodies, fixtures and contacts listed newest first, pairs in the broad phase's order), so that
// positions and the order of begin-contacts stay the same to the bit. Its calls carry b2World's and b2Body's
// names, so that one physics pass drives either.
// Its steps follow Box2D's, Copyright (c) 2019 Erin Catto, under the MIT licence (packaging/copyright).
#include <box2d/box2d.h>

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "platform/physics/ProxyTree.h"

namespace engine {

class TriggerWorld {
public:
    struct Body;
    struct Contact;

    /// A contact as one of its bodies lists it.
    struct Edge {
        Body* other = nullptr;
        Contact* contact = nullptr;
        Edge* prev = nullptr;
        Edge* next = nullptr;
    };

    /// Told of each contact that begins, by the user data of its two bodies (A first, as Box2D orders them).
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void began(std::uintptr_t a, std::uintptr_t b) = 0;
    };

    /// A sensor on a body: one circle or one polygon.
    struct Fixture {
        Body* body = nullptr;
        b2CircleShape circle;
        b2PolygonShape polygon;
        const b2Shape* shape = nullptr;
        b2AABB aabb{};  ///< the proxy's box, as last handed to the broad phase
        std::int32_t proxyId = -1;
    };

    struct Body {
        b2Transform xf{b2Vec2(0.0f, 0.0f), b2Rot(0.0f)};
        b2Sweep sweep{};
        b2Vec2 linearVelocity{0.0f, 0.0f};
        float angularVelocity = 0.0f;
        b2Vec2 force{0.0f, 0.0f};
        float torque = 0.0f;
        float mass = 0.0f, invMass = 0.0f, inertia = 0.0f, invInertia = 0.0f;
        float linearDamping = 0.0f;
        bool fixedRotation = false;
        std::uintptr_t userData = 0;
        TriggerWorld* world = nullptr;
        std::vector<Fixture*> fixtures;  ///< oldest first; Box2D walks them newest first
        Edge* contacts = nullptr;
        Body* prev = nullptr;  ///< in the world's list, newest first
        Body* next = nullptr;

        void SetTransform(const b2Vec2& position, float angle);
        const b2Vec2& GetPosition() const { return xf.p; }
        float GetAngle() const { return sweep.a; }
        const b2Vec2& GetLinearVelocity() const { return linearVelocity; }
        void SetLinearVelocity(const b2Vec2& v) { linearVelocity = v; }
        float GetAngularVelocity() const { return angularVelocity; }
        void SetAngularVelocity(float w) { angularVelocity = w; }
        float GetLinearDamping() const { return linearDamping; }
        void SetLinearDamping(float d) { linearDamping = d; }
        float GetMass() const { return mass; }
        void SetMassData(const b2MassData* data);
        bool IsFixedRotation() const { return fixedRotation; }
        void SetFixedRotation(bool flag);
        void ApplyForceToCenter(const b2Vec2& f, bool /*wake*/) { force += f; }
        Fixture* CreateFixture(const b2FixtureDef* def);
        void DestroyFixture(Fixture* fixture);

    private:
        friend class TriggerWorld;
        void resetMassData();
        void moveCentre(const b2Vec2& localCentre);
        void integrate(float h);
        void synchronizeFixtures(const b2Rot& turnedFrom);
    };

    /// The pair that a fixture's two bodies make once their fat boxes meet; `touching` while the shapes overlap.
    struct Contact {
        Fixture* a = nullptr;
        Fixture* b = nullptr;
        bool touching = false;
        Contact* prev = nullptr;  ///< in the world's list, newest first
        Contact* next = nullptr;
        Edge onA, onB;  ///< its places in its bodies' lists
    };

    TriggerWorld() = default;
    ~TriggerWorld();
    TriggerWorld(const TriggerWorld&) = delete;
    TriggerWorld& operator=(const TriggerWorld&) = delete;

    void SetContactListener(Listener* listener) { listener_ = listener; }
    Body* CreateBody(const b2BodyDef* def);
    void DestroyBody(Body* body);
    /// Contacts as they stand now, then the bodies moved over `dt`, then the pairs their new boxes make.
    void Step(float dt, int /*velocityIterations*/, int /*positionIterations*/);

private:
    static constexpr std::int32_t kNoProxy = -1;

    // The broad phase, as b2BroadPhase keeps it (same tree calls, same buffer of moved boxes, same pairs in
    // the same order), except that a box leaving it is looked for in that buffer only when it is there.
    std::int32_t createProxy(const b2AABB& aabb, Fixture* f);
    void destroyProxy(std::int32_t id);
    void moveProxy(std::int32_t id, const b2AABB& aabb, const b2Vec2& displacement);
    void bufferMove(std::int32_t id);
    void findNewContacts();
    void addPair(Fixture* fa, Fixture* fb);
    void collide();
    void destroy(Contact* c);
    void createProxy(Fixture& f);
    void destroyProxy(Fixture& f);
    void moveProxy(Fixture& f, const b2Transform& from, const b2Transform& to);

    ProxyTree tree_;
    std::vector<std::int32_t> moveBuffer_;  ///< boxes moved or made since pairs were last looked for
    std::vector<std::int32_t> buffered_;    ///< how often each box stands in `moveBuffer_`
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs_;
    Listener* listener_ = nullptr;
    Body* bodies_ = nullptr;
    Contact* contacts_ = nullptr;
    bool newContacts_ = false;
    // Storage that keeps addresses; what is freed is reused before anything new is made.
    std::deque<Body> bodyStore_;
    std::deque<Fixture> fixtureStore_;
    std::deque<Contact> contactStore_;
    std::vector<Body*> freeBodies_;
    std::vector<Fixture*> freeFixtures_;
    std::vector<Contact*> freeContacts_;
};

}  // namespace engine
