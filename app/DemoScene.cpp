/*
 * Builds the whole scene in one call; afterwards two small components move it each frame, one
 * circling the planes and the missile, the other sliding the ground's texture. The camera looks
 * straight down, so X and Z place things on the screen and Y only sets their height: ground at 0,
 * pickups at 0.5, planes at 1, clouds at 2. The ground's renderer and its scroller share one
 * material, and the button reaches the explosion and its sound through the references its listener
 * keeps.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/FlatSprite.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

/// Flies its object in a circle, nose first.
class DemoCircler : public engine::Component {
public:
    // The circle is flown one unit above this point.
    engine::Vec3 center{0.0f};
    float radius = 3.0f;
    float degreesPerSecond = 40.0f;
    // Degrees from +X towards +Z; the value set at the start decides where on the circle the
    // flight begins.
    float angle = 0.0f;

protected:
    void onUpdate() override {
        angle += degreesPerSecond * engine::Time::deltaTime();
        const float a = angle * engine::kDeg2Rad;
        // With radius 3 and angle 90 the object is at (0, 1, 3) from the center and heads for -X.
        transform().setPosition(center + engine::Vec3{std::cos(a) * radius, 1.0f, std::sin(a) * radius});
        // Tangent of the circle, turning counter-clockwise seen from above.
        const engine::Vec3 heading{-std::sin(a), 0.0f, std::cos(a)};
        // The right-hand turn applies first: it lays the upright picture flat with its top towards
        // +Z, and the look rotation then swings that top onto the heading. Swapped, the picture
        // would not lie flat along its path.
        transform().setRotation(engine::lookRotation(heading) * engine::eulerDegrees({90.0f, 0.0f, 0.0f}));
    }
};

/// Scrolls a material's main texture.
class DemoScroller : public engine::Component {
public:
    // Must be set before the first update, which uses it unchecked, and must be the renderer's own
    // material, or the scrolling would not show.
    std::shared_ptr<engine::Material> material;
    // Texture repeats per second: at -0.2 the picture shifts by one whole repeat every 5 seconds.
    engine::Vec2 velocity{0.0f, -0.2f};

protected:
    void onUpdate() override {
        material->setTextureOffset("_MainTex",
                                   material->getTextureOffset("_MainTex") + velocity * engine::Time::deltaTime());
    }
};

const engine::Quat kFlat = engine::eulerDegrees({90.0f, 0.0f, 0.0f});

// Both anchors are the same point of the parent, so the element keeps `size` however large the
// parent is, and `position` is counted from that point.
engine::RectTransform& element(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                               engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::SceneObject& o = scene.create(name, &parent);
    auto& r = o.add<engine::RectTransform>();
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return r;
}

}  // namespace

void buildDemoScene(engine::Scene& scene) {
    engine::SceneObject& cameraObject = scene.create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().localPosition = {0.0f, 20.0f, 0.0f};
    cameraObject.transform().localRotation = kFlat;  // looking straight down, world +Z up the screen
    auto& camera = cameraObject.add<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 8.0f;

    engine::SceneObject& ground = scene.create("Ground");
    ground.transform().localRotation = kFlat;
    auto material = std::make_shared<engine::Material>();
    material->texture = "ground_tile.svg";
    // Six repeats over the 24 units of the quad make each tile 4 units wide, so the scroller's 0.2
    // repeats a second move the ground by 0.8 units a second.
    material->textureScale = {6.0f, 6.0f};
    auto& quad = ground.add<engine::QuadRenderer>();
    quad.material = material;
    quad.size = {24.0f, 24.0f};
    ground.add<DemoScroller>().material = material;

    engine::SceneObject& clouds = scene.create("Clouds");
    for (int i = 0; i < 14; ++i) {
        // The remainder cycles through pictures 0, 1 and 2, so the 14 clouds use them 5, 5 and 4
        // times.
        const std::string picture = "cloud_" + std::to_string(i % 3) + ".svg";
        auto& cloud = engine::flatSprite(scene, nullptr, picture, picture, {3.2f, 2.0f}, 2);
        cloud.transform().localPosition = {engine::Random::range(-6.0f, 6.0f), 2.0f,
                                           engine::Random::range(-10.0f, 10.0f)};
        // "Clouds" is not moved here, so the place set before parenting and the place under it
        // agree.
        cloud.transform().setParent(&clouds.transform());
        cloud.color = {1.0f, 1.0f, 1.0f, 0.85f};
    }

    for (int i = 0; i < 3; ++i) {
        const std::string picture = "plane_" + std::to_string(i) + ".svg";
        auto& c = engine::flatSprite(scene, nullptr, picture, picture, {1.6f, 1.6f}, 5).object().add<DemoCircler>();
        // Gives radii 2, 3.5 and 5, starts at 0, 120 and 240 degrees, and 50, 40 and 30 degrees a
        // second: the planes start spread out and their circles never cross.
        c.radius = 2.0f + 1.5f * static_cast<float>(i);
        c.angle = 120.0f * static_cast<float>(i);
        c.degreesPerSecond = 50.0f - 10.0f * static_cast<float>(i);
    }
    auto& m =
        engine::flatSprite(scene, nullptr, "missile.svg", "missile.svg", {0.5f, 1.2f}, 5).object().add<DemoCircler>();
    // Its circle lies between those of the second and third planes, and at 70 degrees a second it
    // gains 20 on the fastest plane, passing it every 18 seconds.
    m.radius = 4.5f;
    m.degreesPerSecond = 70.0f;
    engine::flatSprite(scene, nullptr, "point.svg", "point.svg", {0.9f, 0.9f}, 4).transform().localPosition = {
        2.5f, 0.5f, -4.0f};
    engine::flatSprite(scene, nullptr, "bonus.svg", "bonus.svg", {0.9f, 0.9f}, 4).transform().localPosition = {
        -2.5f, 0.5f, -4.5f};

    engine::SceneObject& smoke = scene.create("Smoke");
    smoke.transform().localPosition = {0.0f, 1.5f, 3.0f};
    auto& puffs = smoke.add<engine::ParticleSystem>();
    puffs.emissionRate = 12.0f;
    puffs.burstCount = 24;
    engine::SceneObject& boom = scene.create("Explosion");
    boom.transform().localPosition = {0.0f, 1.5f, -1.0f};
    auto& explosion = boom.add<engine::ParticleSystem>();
    // Keeps the burst back until the button plays it.
    explosion.playOnEnable = false;
    explosion.burstCount = 40;
    explosion.speed = 6.0f;
    auto& bang = boom.add<engine::AudioSource>();
    bang.clip = "explosion.wav";

    engine::SceneObject& canvasObject = scene.create("Canvas");
    canvasObject.add<engine::RectTransform>();
    canvasObject.add<engine::Canvas>();
    // Anchor height 1 is the top edge, so the negative offsets hang the title and the subtitle
    // below it; the button's anchor height 0 counts up from the bottom.
    auto& title = element(scene, "Title", canvasObject, {0.5f, 1.0f}, {0.0f, -170.0f}, {1000.0f, 160.0f});
    auto& titleText = title.object().add<engine::Text>();
    titleText.text = "Verdax Skies";
    titleText.fontSize = 110.0f;
    titleText.bold = true;
    auto& subtitle = element(scene, "Subtitle", canvasObject, {0.5f, 1.0f}, {0.0f, -290.0f}, {1000.0f, 80.0f});
    auto& subtitleText = subtitle.object().add<engine::Text>();
    subtitleText.text = "engine demo";
    subtitleText.fontSize = 52.0f;
    subtitleText.color = {1.0f, 1.0f, 1.0f, 0.8f};

    auto& button = element(scene, "Button", canvasObject, {0.5f, 0.0f}, {0.0f, 260.0f}, {560.0f, 190.0f});
    auto& image = button.object().add<engine::Image>();
    image.picture = "button.svg";
    auto& press = button.object().add<engine::Button>();
    // The listener outlives this function, so it keeps checked references instead of the local
    // ones; if either component is gone, the other still plays.
    press.onClick.listeners.push_back(
        [explosion = engine::Ref<engine::ParticleSystem>(explosion), bang = engine::Ref<engine::AudioSource>(bang)] {
            engine::Log::info("Demo button clicked");
            if (explosion) explosion->play();
            if (bang) bang->play();
        });
    // A child of the button, so the caption stays with it.
    auto& label = element(scene, "Label", button.object(), {0.5f, 0.5f}, {0.0f, 8.0f}, {520.0f, 150.0f});
    auto& labelText = label.object().add<engine::Text>();
    labelText.text = "BOOM";
    labelText.fontSize = 80.0f;
    labelText.bold = true;
}
