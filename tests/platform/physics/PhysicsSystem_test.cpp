#include "platform/physics/PhysicsSystem.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Random.h"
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

TEST_F(PhysicsSystemTest, TwoObjectsTouchingThroughSeveralShapesHearOfItOnce) {
    SceneObject& a = circle("a", {0, 0, 0});
    a.add<BoxCollider>().center = {0.3f, 0, 0};  // overlaps b as well as a's circle does
    SceneObject& b = circle("b", {0.6f, 0, 0});
    frames(1);
    EXPECT_EQ(physics.lastContactCount(), 1u);
    frames(1);
    EXPECT_EQ(probe(a).heard, std::vector<std::string>{"b"});
    EXPECT_EQ(probe(b).heard, std::vector<std::string>{"a"});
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

// ---- the trigger world against a full Box2D world --------------------------------------------------------

/// What a swarm run shows from outside, and how many darts it has made.
struct SwarmLog {
    std::vector<std::string> lines;
    int made = 0;
};

/// A swarm member: pushed along its nose, turned towards the middle (some of them flung to a new heading
/// every frame, past what one step may turn), and replaced by a new one when it meets another.
class Dart : public Component {
public:
    SwarmLog* log = nullptr;
    Ref<SceneObject> kind;  ///< the template new darts are copied from
    float thrust = 20.0f;
    bool flung = false;

protected:
    void onFixedStep() override { object().get<Rigidbody>()->addForce(transform().forward() * thrust); }
    void onUpdate() override {
        if (flung) {
            transform().setRotation(angleAxisDegrees(Random::range(-180.0f, 180.0f), kUp));
            return;
        }
        const Vec3 nose = rotateTowards(transform().forward(), -transform().position(), 3.0f * Time::deltaTime());
        transform().setRotation(lookRotation(nose));
    }
    void onTriggerBegin(SceneObject& other) override {
        log->lines.push_back(object().name + " met " + other.name);
        if (object().isDestroyed() || !other.compareTag("dart")) return;
        scene().destroy(object());
        spawnDart(scene(), kind, *log);
    }

public:
    static void spawnDart(Scene& scene, const Ref<SceneObject>& kind, SwarmLog& log) {
        const Vec3 at{Random::range(-6.0f, 6.0f), 0.0f, Random::range(-6.0f, 6.0f)};
        auto dart = scene.copy(kind, at, angleAxisDegrees(Random::range(-180.0f, 180.0f), kUp));
        dart->name = "dart" + std::to_string(++log.made);
        Dart& d = *dart->get<Dart>();
        d.log = &log;
        d.kind = kind;
        d.thrust = Random::range(5.0f, 3000.0f);  // the fastest go past the most a step may carry a body
        d.flung = Random::range(0, 4) == 0;
        dart->get<Rigidbody>()->drag = Random::range(0.0f, 2.0f);
    }
};

/// Notes what its object meets, so that the order in which the two sides hear shows.
class Witness : public Component {
public:
    SwarmLog* log = nullptr;

protected:
    void onTriggerBegin(SceneObject& other) override { log->lines.push_back(object().name + " met " + other.name); }
};

/// Pads move by code on a circle; one is a box, one a circle, so either order of a mixed pair is met.
class Pad : public Component {
public:
    float phase = 0.0f;

protected:
    void onFixedStep() override {
        phase += Time::deltaTime();
        transform().localPosition = Vec3{std::cos(phase) * 4.0f, 0.0f, std::sin(phase * 1.3f) * 4.0f};
        transform().localRotation = angleAxisDegrees(phase * 50.0f, kUp);
    }
};

void buildSwarm(Scene& scene, SwarmLog& log) {
    SceneObject& dart = scene.createTemplate("dart");
    dart.tag = "dart";
    dart.add<Rigidbody>().mass = 2.0f;
    dart.add<BoxCollider>().size = {0.3f, 1.0f, 0.9f};
    dart.add<Dart>();
    for (int i = 0; i < 2; ++i) {
        SceneObject& pad = scene.create(i ? "roundPad" : "squarePad");
        pad.add<Pad>().phase = static_cast<float>(i) * 2.0f;
        pad.add<Witness>().log = &log;
        if (i)
            pad.add<CircleCollider>().radius = 0.8f;
        else
            pad.add<BoxCollider>().size = {2.0f, 1.0f, 0.5f};
    }
    SceneObject& seeker = scene.create("seeker");  // flies by forces, with two shapes on its one body
    seeker.add<Rigidbody>().velocity = {1.0f, 0.0f, -2.0f};
    seeker.add<CircleCollider>().radius = 0.4f;
    seeker.add<BoxCollider>().center = {0.0f, 0.0f, 0.6f};
    seeker.add<Witness>().log = &log;
    for (int i = 0; i < 40; ++i) Dart::spawnDart(scene, dart.ref(), log);
}

/// Every contact heard and every body's position after every frame, to the bit; a reload half-way.
std::vector<std::string> swarmTrace(PhysicsSystem::Kind kind) {
    Context context;
    Random::seed(99);
    SwarmLog log;
    PhysicsSystem physics(kind);
    Scene scene(context, [&log](Scene& s) { buildSwarm(s, log); });
    scene.addSystem(&physics);
    scene.load();
    for (int frame = 0; frame < 400; ++frame) {
        if (frame == 200) scene.requestReload();
        scene.runFrame(1.0f / 60.0f);
        for (Component* c : scene.all<Rigidbody>()) {
            if (c->isDestroyed()) continue;
            const Vec3 p = c->transform().position();
            log.lines.push_back(c->object().name + " at " + std::to_string(std::bit_cast<std::uint32_t>(p.x)) + " " +
                                std::to_string(std::bit_cast<std::uint32_t>(p.z)));
        }
    }
    scene.removeSystem(&physics);
    return log.lines;
}

TEST(PhysicsSystemWorlds, TheTriggerWorldMovesAndMeetsAsAFullWorldDoes) {
    const std::vector<std::string> triggers = swarmTrace(PhysicsSystem::Kind::fitting);
    const std::vector<std::string> full = swarmTrace(PhysicsSystem::Kind::fullWorld);
    const auto contacts = std::count_if(triggers.begin(), triggers.end(), [](const std::string& line) {
        return line.find(" met ") != std::string::npos;
    });
    EXPECT_GT(contacts, 200) << "the swarm must churn for the comparison to mean something";
    ASSERT_EQ(triggers.size(), full.size());
    for (std::size_t i = 0; i < triggers.size(); ++i) ASSERT_EQ(triggers[i], full[i]) << "line " << i;
}

TEST_F(PhysicsSystemTest, ASolidColliderGetsAFullWorldAndContactsGoOn) {
    SceneObject& a = circle("a", {0, 0, 0});
    SceneObject& b = circle("b", {5, 0, 0});
    frames(2);
    EXPECT_FALSE(physics.solvesBodies());

    b.get<CircleCollider>()->isTrigger = false;
    b.transform().localPosition = {0.5f, 0, 0};
    frames(2);
    EXPECT_TRUE(physics.solvesBodies());
    EXPECT_EQ(physics.bodyCount(), 2u);
    EXPECT_EQ(probe(a).heard, std::vector<std::string>{"b"});
}

}  // namespace
