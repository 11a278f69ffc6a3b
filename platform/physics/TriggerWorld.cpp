// Its steps follow Box2D's, Copyright (c) 2019 Erin Catto, under the MIT licence (packaging/copyright).
#include "platform/physics/TriggerWorld.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "platform/core/Assert.h"
#include "platform/physics/CircleTests.h"

namespace engine {
namespace {

template <class T>
T* take(std::deque<T>& store, std::vector<T*>& spare) {
    if (spare.empty()) return &store.emplace_back();
    T* t = spare.back();
    spare.pop_back();
    return t;
}

/// Box2D pairs a circle with a polygon as polygon first; the overlap test then sees them that way round.
bool swapsOrder(const b2Shape& a, const b2Shape& b) {
    return a.GetType() == b2Shape::e_circle && b.GetType() == b2Shape::e_polygon;
}

/// A fixture's box where `xf` puts it; a circle's is worked out here, the commonest shape by far.
void boxOf(const TriggerWorld::Fixture& f, const b2Transform& xf, b2AABB& box) {
    if (f.shape == &f.circle)
        circleBox(box, f.circle, xf);
    else
        f.shape->ComputeAABB(&box, xf, 0);
}

bool touching(const TriggerWorld::Fixture& a, const TriggerWorld::Fixture& b) {
    if (a.shape == &a.circle && b.shape == &b.circle) return circlesOverlap(a.circle, a.body->xf, b.circle, b.body->xf);
    return b2TestOverlap(a.shape, 0, b.shape, 0, a.body->xf, b.body->xf);
}

void link(TriggerWorld::Edge& e, TriggerWorld::Edge*& list) {
    e.prev = nullptr;
    e.next = list;
    if (list) list->prev = &e;
    list = &e;
}

void unlink(TriggerWorld::Edge& e, TriggerWorld::Edge*& list) {
    if (e.prev) e.prev->next = e.next;
    if (e.next) e.next->prev = e.prev;
    if (&e == list) list = e.next;
}

}  // namespace

TriggerWorld::~TriggerWorld() = default;

TriggerWorld::Body* TriggerWorld::CreateBody(const b2BodyDef* def) {
    VERDAX_ASSERT(def->type == b2_dynamicBody && def->gravityScale == 0.0f && def->angularDamping == 0.0f,
                  "trigger bodies are dynamic, with neither gravity nor spin damping");
    Body* b = take(bodyStore_, freeBodies_);
    std::vector<Fixture*> fixtures = std::move(b->fixtures);  // kept for its room
    *b = Body{};
    b->fixtures = std::move(fixtures);
    b->fixtures.clear();
    b->world = this;
    b->xf.p = def->position;
    b->xf.q.Set(def->angle);
    b->sweep.localCenter.SetZero();
    b->sweep.c0 = b->xf.p;
    b->sweep.c = b->xf.p;
    b->sweep.a0 = def->angle;
    b->sweep.a = def->angle;
    b->sweep.alpha0 = 0.0f;
    b->linearVelocity = def->linearVelocity;
    b->angularVelocity = def->angularVelocity;
    b->linearDamping = def->linearDamping;
    b->fixedRotation = def->fixedRotation;
    b->userData = def->userData.pointer;
    b->next = bodies_;
    if (bodies_) bodies_->prev = b;
    bodies_ = b;
    return b;
}

void TriggerWorld::DestroyBody(Body* b) {
    while (b->contacts) destroy(b->contacts->contact);
    for (auto f = b->fixtures.rbegin(); f != b->fixtures.rend(); ++f) {
        destroyProxy(**f);
        freeFixtures_.push_back(*f);
    }
    b->fixtures.clear();
    if (b->prev) b->prev->next = b->next;
    if (b->next) b->next->prev = b->prev;
    if (b == bodies_) bodies_ = b->next;
    freeBodies_.push_back(b);
}

void TriggerWorld::Step(float dt, int, int) {
    if (newContacts_) {
        findNewContacts();
        newContacts_ = false;
    }
    collide();
    // Each body moves on its own, so moving one and refiling its boxes before the next keeps the broad
    // phase's calls in the order of Box2D's two passes.
    for (Body* b = bodies_; b; b = b->next) {
        if (dt > 0.0f) {
            const b2Rot before = b->xf.q;  // the rotation of the angle the step starts from
            b->integrate(dt);
            b->synchronizeFixtures(before);
        }
        b->force.SetZero();
        b->torque = 0.0f;
    }
    if (dt > 0.0f) findNewContacts();
}

void TriggerWorld::addPair(Fixture* fa, Fixture* fb) {
    if (fa->body == fb->body) return;
    for (const Edge* e = fb->body->contacts; e; e = e->next) {
        const Contact* c = e->contact;
        if (e->other == fa->body && ((c->a == fa && c->b == fb) || (c->a == fb && c->b == fa))) return;
    }
    if (swapsOrder(*fa->shape, *fb->shape)) std::swap(fa, fb);
    Contact* c = take(contactStore_, freeContacts_);
    *c = Contact{fa, fb, false, nullptr, contacts_, Edge{fb->body, c}, Edge{fa->body, c}};
    if (contacts_) contacts_->prev = c;
    contacts_ = c;
    link(c->onA, fa->body->contacts);
    link(c->onB, fb->body->contacts);
}

void TriggerWorld::collide() {
    Contact* c = contacts_;
    while (c) {
        if (!b2TestOverlap(tree_.fatAABB(c->a->proxyId), tree_.fatAABB(c->b->proxyId))) {
            Contact* gone = c;
            c = c->next;
            destroy(gone);
            continue;
        }
        const bool was = c->touching;
        c->touching = touching(*c->a, *c->b);
        if (!was && c->touching && listener_) listener_->began(c->a->body->userData, c->b->body->userData);
        c = c->next;
    }
}

void TriggerWorld::destroy(Contact* c) {
    if (c->prev) c->prev->next = c->next;
    if (c->next) c->next->prev = c->prev;
    if (c == contacts_) contacts_ = c->next;
    unlink(c->onA, c->a->body->contacts);
    unlink(c->onB, c->b->body->contacts);
    freeContacts_.push_back(c);
}

void TriggerWorld::createProxy(Fixture& f) {
    boxOf(f, f.body->xf, f.aabb);
    f.proxyId = createProxy(f.aabb, &f);
}

void TriggerWorld::destroyProxy(Fixture& f) {
    destroyProxy(f.proxyId);
    f.proxyId = kNoProxy;
}

void TriggerWorld::moveProxy(Fixture& f, const b2Transform& from, const b2Transform& to) {
    // The box covers the whole way of the step; its displacement lets the tree predict the next one.
    b2AABB before, after;
    boxOf(f, from, before);
    boxOf(f, to, after);
    f.aabb.Combine(before, after);
    const b2Vec2 displacement = after.GetCenter() - before.GetCenter();
    moveProxy(f.proxyId, f.aabb, displacement);
}

// ---- the broad phase ---------------------------------------------------------------------------------

std::int32_t TriggerWorld::createProxy(const b2AABB& aabb, Fixture* f) {
    const std::int32_t id = tree_.createProxy(aabb, f);
    bufferMove(id);
    return id;
}

void TriggerWorld::destroyProxy(std::int32_t id) {
    if (buffered_[static_cast<std::size_t>(id)] > 0) {
        std::replace(moveBuffer_.begin(), moveBuffer_.end(), id, kNoProxy);
        buffered_[static_cast<std::size_t>(id)] = 0;
    }
    tree_.destroyProxy(id);
}

void TriggerWorld::moveProxy(std::int32_t id, const b2AABB& aabb, const b2Vec2& displacement) {
    if (tree_.moveProxy(id, aabb, displacement)) bufferMove(id);
}

void TriggerWorld::bufferMove(std::int32_t id) {
    const auto at = static_cast<std::size_t>(id);
    if (at >= buffered_.size()) buffered_.resize(at + 1, 0);
    moveBuffer_.push_back(id);
    ++buffered_[at];
}

void TriggerWorld::findNewContacts() {
    pairs_.clear();
    for (const std::int32_t id : moveBuffer_) {
        if (id == kNoProxy) continue;
        // The fat box, so that a pair that may touch later is not missed.
        tree_.query(tree_.fatAABB(id), [this, id](std::int32_t other) {
            // A box does not pair with itself; when both moved, the pair is found once, by the higher one.
            if (other == id || (other > id && tree_.wasMoved(other))) return true;
            pairs_.emplace_back(std::min(other, id), std::max(other, id));
            return true;
        });
    }
    for (const auto& [a, b] : pairs_)
        addPair(static_cast<Fixture*>(tree_.userData(a)), static_cast<Fixture*>(tree_.userData(b)));
    for (const std::int32_t id : moveBuffer_) {
        if (id == kNoProxy) continue;
        tree_.clearMoved(id);
        buffered_[static_cast<std::size_t>(id)] = 0;
    }
    moveBuffer_.clear();
}

// ---- bodies ------------------------------------------------------------------------------------------

void TriggerWorld::Body::SetTransform(const b2Vec2& position, float angle) {
    xf.q.Set(angle);
    xf.p = position;
    sweep.c = b2Mul(xf, sweep.localCenter);
    sweep.a = angle;
    sweep.c0 = sweep.c;
    sweep.a0 = angle;
    for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) world->moveProxy(**f, xf, xf);
    world->newContacts_ = true;
}

void TriggerWorld::Body::SetMassData(const b2MassData* data) {
    invMass = 0.0f;
    inertia = 0.0f;
    invInertia = 0.0f;
    mass = data->mass;
    if (mass <= 0.0f) mass = 1.0f;
    invMass = 1.0f / mass;
    if (data->I > 0.0f && !fixedRotation) {
        inertia = data->I - mass * b2Dot(data->center, data->center);
        invInertia = 1.0f / inertia;
    }
    moveCentre(data->center);
}

void TriggerWorld::Body::SetFixedRotation(bool flag) {
    if (flag == fixedRotation) return;
    fixedRotation = flag;
    angularVelocity = 0.0f;
    resetMassData();
}

TriggerWorld::Fixture* TriggerWorld::Body::CreateFixture(const b2FixtureDef* def) {
    // The mass comes from the rigid body, never the shapes; a solid fixture belongs in a full world.
    VERDAX_ASSERT(def->isSensor && def->density == 0.0f, "a trigger world holds only sensors without density");
    Fixture* f = take(world->fixtureStore_, world->freeFixtures_);
    f->body = this;
    if (def->shape->GetType() == b2Shape::e_circle) {
        f->circle = *static_cast<const b2CircleShape*>(def->shape);
        f->shape = &f->circle;
    } else {
        VERDAX_ASSERT(def->shape->GetType() == b2Shape::e_polygon, "a trigger is a circle or a polygon");
        f->polygon = *static_cast<const b2PolygonShape*>(def->shape);
        f->shape = &f->polygon;
    }
    world->createProxy(*f);
    fixtures.push_back(f);
    world->newContacts_ = true;
    return f;
}

void TriggerWorld::Body::DestroyFixture(Fixture* fixture) {
    fixtures.erase(std::find(fixtures.begin(), fixtures.end(), fixture));
    for (Edge* e = contacts; e;) {
        Contact* c = e->contact;
        e = e->next;
        if (c->a == fixture || c->b == fixture) world->destroy(c);
    }
    world->destroyProxy(*fixture);
    world->freeFixtures_.push_back(fixture);
    resetMassData();
}

void TriggerWorld::Body::resetMassData() {
    // Shapes carry no density here: a body without a mass of its own has none.
    mass = 0.0f;
    invMass = 0.0f;
    inertia = 0.0f;
    invInertia = 0.0f;
    moveCentre(b2Vec2_zero);
}

void TriggerWorld::Body::moveCentre(const b2Vec2& localCentre) {
    const b2Vec2 oldCentre = sweep.c;
    sweep.localCenter = localCentre;
    sweep.c0 = sweep.c = b2Mul(xf, sweep.localCenter);
    linearVelocity += b2Cross(angularVelocity, sweep.c - oldCentre);
}

void TriggerWorld::Body::integrate(float h) {
    // Velocity from force and damping, then the position, clamped per step as Box2D clamps it.
    b2Vec2 c = sweep.c;
    float a = sweep.a;
    b2Vec2 v = linearVelocity;
    float w = angularVelocity;
    sweep.c0 = sweep.c;
    sweep.a0 = sweep.a;
    const float noGravity = 0.0f * mass;
    v += h * invMass * (noGravity * b2Vec2(0.0f, 0.0f) + force);
    w += h * invInertia * torque;
    v *= 1.0f / (1.0f + h * linearDamping);
    w *= 1.0f / (1.0f + h * 0.0f);
    const b2Vec2 translation = h * v;
    if (b2Dot(translation, translation) > b2_maxTranslationSquared) v *= b2_maxTranslation / translation.Length();
    const float rotation = h * w;
    if (rotation * rotation > b2_maxRotationSquared) w *= b2_maxRotation / b2Abs(rotation);
    c += h * v;
    a += h * w;
    sweep.c = c;
    sweep.a = a;
    linearVelocity = v;
    angularVelocity = w;
    // A body that did not turn keeps its rotation: the same angle gives the same sine and cosine.
    if (std::bit_cast<std::uint32_t>(sweep.a) != std::bit_cast<std::uint32_t>(sweep.a0)) xf.q.Set(sweep.a);
    xf.p = sweep.c - b2Mul(xf.q, sweep.localCenter);
}

void TriggerWorld::Body::synchronizeFixtures(const b2Rot& turnedFrom) {
    // Box2D works the rotation out again from the angle the step started at; it is the one the body had.
    b2Transform from;
    from.q = turnedFrom;
    from.p = sweep.c0 - b2Mul(from.q, sweep.localCenter);
    for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) world->moveProxy(**f, from, xf);
}

}  // namespace engine
