#include "platform/physics/PhysicsSystem.h"

#include <string>
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

/// Notes every contact its object hears of; optionally destroys its own object when touched.
class ContactProbe : public Component {
public:
    std::vector<std::string> heard;
    bool destroySelfOnContact = false;

protected:
    void onTriggerBegin(SceneObject& other) override {
        heard.push_back(other.name);
        if (destroySelfOnContact) scene().destroy(object());
    }
};

class PhysicsSystemTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scene->addSystem(&physics);
    }
    void TearDown() override {
        scene->removeSystem(&physics);
        SceneFixture::TearDown();
    }
    SceneObject& circle(const std::string& name, Vec3 at, float radius = 0.5f) {
        SceneObject& o = scene->create(name);
        o.transform().localPosition = at;
        o.add<CircleCollider>().radius = radius;
        o.add<ContactProbe>();
        return o;
    }
    static ContactProbe& probe(SceneObject& o) { return *o.get<ContactProbe>(); }
    PhysicsSystem physics;
};

TEST_F(PhysicsSystemTest, OverlappingTriggersMovedByCodeReportOneBeginToBothSides) {
    SceneObject& a = circle("a", {0, 0, 0});
    SceneObject& b = circle("b", {0.8f, 0, 0});
    frames(3);
    EXPECT_EQ(probe(a).heard, std::vector<std::string>{"b"});
    EXPECT_EQ(probe(b).heard, std::vector<std::string>{"a"});

    // Apart and together again: a second contact begins.
    b.transform().localPosition = {5, 0, 0};
    frames(1);
    b.transform().localPosition = {0, 0, 0.9f};
    frames(2);
    EXPECT_EQ(probe(a).heard.size(), 2u);
    EXPECT_EQ(probe(b).heard.size(), 2u);
}

TEST_F(PhysicsSystemTest, ContactsFollowThePlayPlaneAndTheHeading) {
    // A box 0.2 wide (local X) and 4 long (local Z); a small circle placed around it. Height never matters.
    struct Case {
        float yawDegrees;
        Vec3 circleAt;
        bool touches;
    };
    const Case cases[] = {
        {0, {0, 0, 1.8f}, true},                              // along the nose
        {0, {1.8f, 0, 0}, false},                             // to the side
        {90, {1.8f, 0, 0}, true},                             // turned clockwise: the nose points along +X
        {90, {0, 0, 1.8f}, false}, {0, {0, 30, 1.8f}, true},  // far above still counts: play is flat
    };
    for (const Case& c : cases) {
        SceneObject& box = scene->create("box");
        box.transform().localRotation = angleAxisDegrees(c.yawDegrees, kUp);
        box.add<BoxCollider>().size = {0.2f, 1.0f, 4.0f};
        box.add<ContactProbe>();
        SceneObject& dot = circle("dot", c.circleAt, 0.1f);
        frames(1);
        EXPECT_EQ(!probe(box).heard.empty(), c.touches) << c.yawDegrees << " " << c.circleAt.x << "," << c.circleAt.z;
        scene->destroy(box);
        scene->destroy(dot);
        frames(1);
    }
    EXPECT_EQ(physics.bodyCount(), 0u);
}

TEST_F(PhysicsSystemTest, RigidbodyIntegratesForceMassAndDragAndWritesBack) {
    struct Case {
        float mass, drag;
        Vec3 force;
        float expectedSpeedAfterOneStep;
    };
    const float dt = Time::kFixedStep;
    const Case cases[] = {
        {1, 0, {0, 0, 20}, 20 * dt},
        {4, 0, {0, 0, 20}, 5 * dt},
        {1, 2, {0, 0, 20}, 20 * dt / (1 + dt * 2)},
    };
    for (const Case& c : cases) {
        SceneObject& o = scene->create("body");
        o.transform().localPosition = {1, 2, 3};
        auto& rb = o.add<Rigidbody>();
        rb.mass = c.mass;
        rb.drag = c.drag;
        o.add<BoxCollider>();
        frames(1);  // the body is made
        rb.addForce(c.force);
        frames(1);
        EXPECT_NEAR(rb.velocity.z, c.expectedSpeedAfterOneStep, 1e-5f);
        EXPECT_NEAR(o.transform().position().z, 3 + c.expectedSpeedAfterOneStep * dt, 1e-5f);
        EXPECT_FLOAT_EQ(o.transform().position().y, 2);  // height is left alone
        EXPECT_EQ(rb.pendingForce, Vec3{0.0f});          // a force acts through one step only
        frames(1);
        EXPECT_NEAR(rb.velocity.z, c.expectedSpeedAfterOneStep / (1 + dt * c.drag), 1e-5f);
        scene->destroy(o);
        frames(1);
    }
}

TEST_F(PhysicsSystemTest, VelocitySetByCodeIsWhatTheBodyFliesWith) {
    SceneObject& o = scene->create("body");
    auto& rb = o.add<Rigidbody>();
    frames(1);
    rb.velocity = {3, 0, -4};
    frames(50);
    EXPECT_NEAR(o.transform().position().x, 3, 1e-3f);
    EXPECT_NEAR(o.transform().position().z, -4, 1e-3f);
}

TEST_F(PhysicsSystemTest, DestroyingInsideAContactIsSafeAndBothSidesStillHear) {
    SceneObject& a = circle("a", {0, 0, 0});
    SceneObject& b = circle("b", {0.5f, 0, 0});
    probe(a).destroySelfOnContact = true;
    probe(b).destroySelfOnContact = true;
    Ref<ContactProbe> pa = a.getRef<ContactProbe>(), pb = b.getRef<ContactProbe>();
    scene->runFrame(kFrame);
    EXPECT_FALSE(pa);
    EXPECT_FALSE(pb);
    frames(2);
    EXPECT_EQ(physics.bodyCount(), 0u);
}

TEST_F(PhysicsSystemTest, InactiveOrDisabledCollidersDropOutAndComeBack) {
    SceneObject& a = circle("a", {0, 0, 0});
    SceneObject& b = circle("b", {10, 0, 0});
    frames(1);
    EXPECT_EQ(physics.bodyCount(), 2u);

    b.setActive(false);
    b.transform().localPosition = {0.2f, 0, 0};
    frames(2);
    EXPECT_EQ(physics.bodyCount(), 1u);
    EXPECT_TRUE(probe(a).heard.empty());

    b.get<CircleCollider>()->setEnabled(false);
    b.setActive(true);
    frames(2);
    EXPECT_TRUE(probe(a).heard.empty());

    b.get<CircleCollider>()->setEnabled(true);
    frames(1);
    EXPECT_EQ(probe(a).heard, std::vector<std::string>{"b"});
}

TEST_F(PhysicsSystemTest, ResizedColliderIsRebuilt) {
    SceneObject& a = circle("a", {0, 0, 0}, 0.1f);
    circle("b", {2, 0, 0}, 0.1f);
    frames(2);
    EXPECT_TRUE(probe(a).heard.empty());
    a.get<CircleCollider>()->radius = 2.5f;
    frames(1);
    EXPECT_EQ(probe(a).heard.size(), 1u);
}

TEST_F(PhysicsSystemTest, ReloadDropsEveryBody) {
    circle("a", {0, 0, 0});
    frames(1);
    physics.beforeReload(*scene);
    EXPECT_EQ(physics.bodyCount(), 0u);
    frames(1);
    EXPECT_EQ(physics.bodyCount(), 1u);
}

// Between steps in which nothing joins or leaves, only what changed reaches Box2D: each change must still count.
TEST_F(PhysicsSystemTest, ChangesBetweenQuietStepsStillReachTheBody) {
    SceneObject& o = circle("body", {0, 0, 0});
    auto& rb = o.add<Rigidbody>();
    frames(5);
    EXPECT_EQ(o.transform().position(), Vec3(0, 0, 0)) << "a body at rest stays exactly where it is";

    rb.velocity = {2, 0, 0};
    frames(1);
    EXPECT_NEAR(o.transform().position().x, 0.04f, 1e-5f);
    rb.isKinematic = true;  // from now on only code moves it
    o.transform().localPosition = {10, 0, 0};
    frames(3);
    EXPECT_EQ(o.transform().position(), Vec3(10, 0, 0));
    rb.isKinematic = false;
    rb.velocity = {0, 0, -1};
    rb.drag = 0.0f;
    frames(2);
    EXPECT_NEAR(o.transform().position().z, -0.04f, 1e-5f);
    EXPECT_NEAR(o.transform().position().x, 10.0f, 1e-5f);

    // A still neighbour moved onto it by code is met at once.
    SceneObject& other = circle("other", {30, 0, 0});
    frames(2);
    other.transform().localPosition = o.transform().position();
    frames(1);
    EXPECT_EQ(probe(other).heard, std::vector<std::string>{"body"});
}

}  // namespace
