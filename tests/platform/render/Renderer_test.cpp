/*
 * Checks what the renderer draws and what it reports as visible, by running small scenes against a
 * headless backend. The fixture attaches the backend to the scene and adds the main camera; a test
 * then places sprites, a ground quad or interface elements and steps the scene with frames().
 * Results come back two ways: isVisible() and the renderer's counters tell what the last frame's
 * culling decided, while captured pictures are compared by pixel colour. Changes to the scene show
 * in visibility only after another frame has run, so assertions on it follow a frames() call. The
 * later tests compare sprites filed in static grids with sprites looked at singly, and take static
 * sprites away or move them.
 */
#include "platform/render/Renderer.h"

#include <set>

#include "platform/render/Camera.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/HeadlessBackend.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/prefs_temp_dir.h"

namespace {

using engine::Rgba;
using engine::Vec2;
using engine::Vec3;

// A 90x160 headless surface; an orthographic camera looks straight down on the play plane and shows
// world x -4.5..4.5 and z -8..8 (one world unit is 10 pixels).
class RendererTest : public test::SceneFixture {
protected:
    // The base fixture makes the scene, so it has to run first: the backend attaches to that scene
    // and the camera is created in it.
    void SetUp() override {
        SceneFixture::SetUp();
        backend = std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Settings{90, 160});
        backend->attach(*scene);
        renderer().setRasterize(true);  // these tests look at every frame's drawing
        engine::SceneObject& cam = scene->create("Camera");
        cam.tag = "MainCamera";
        cam.transform().localPosition = {0, 10, 0};
        cam.transform().localRotation = flat;
        camera = &cam.add<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 8.0f;
        camera->background = {0, 0, 0, 1};
    }
    // Undoes SetUp in reverse. The detach needs a live scene to be handed, and the scene goes
    // while the backend still exists; the base teardown comes last.
    void TearDown() override {
        backend->detach(*scene);
        scene.reset();
        backend.reset();
        SceneFixture::TearDown();
    }

    // Adds a flat sprite of 2x2 units, which is 20x20 pixels under the main camera. The scene owns
    // it, so the returned reference is good only until its object is destroyed. With no picture
    // given it shows as a quad of the plain colour, which makes pixel checks exact.
    engine::SpriteRenderer& sprite(Vec3 at, Rgba color, int order = 0, std::string picture = {}) {
        engine::SceneObject& o = scene->create("sprite");
        o.transform().localPosition = at;
        o.transform().localRotation = flat;
        auto& s = o.add<engine::SpriteRenderer>();
        s.color = color;
        s.sortingOrder = order;
        s.picture = std::move(picture);
        s.size = {2, 2};
        return s;
    }
    // The colour drawn at a game pixel (origin bottom-left).
    Rgba pixel(const engine::Picture& p, int x, int y) {
        // Picture rows count from the top while the tests count from the bottom, so y is flipped:
        // in a picture 160 high, y 130 reads row 29. Dividing by 255 brings the bytes to the 0..1
        // range of Rgba.
        const auto* c = p.at(x, p.height - 1 - y);
        return Rgba(c[0], c[1], c[2], c[3]) / 255.0f;
    }
    void expectColour(Rgba got, Rgba want) {
        // Only red, green and blue are compared; alpha is ignored. The tolerance of 0.02 is about
        // five steps of a byte, enough for the rounding of blended colours such as 0.5.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 0.02f) << "channel " << i;
    }

    // The renderer belongs to the backend's stage, so this works only between SetUp and TearDown.
    engine::Renderer& renderer() { return backend->stage().renderer(); }

    // A quarter turn about x lays a sprite on the x-z plane. The camera uses the same turn to look
    // down, so world x runs right and world z runs up in the picture.
    const engine::Quat flat = engine::eulerDegrees({90, 0, 0});
    std::unique_ptr<engine::HeadlessBackend> backend;
    engine::Camera* camera = nullptr;
};

TEST_F(RendererTest, SpritesOutsideTheViewOrItsLayersAreCulledAndNotVisible) {
    auto& inView = sprite({0, 0, 0}, {1, 0, 0, 1});
    // Two units wide, it spans x 4.2 to 6.2 and z 6.5 to 8.5, so it overlaps the view's corner at
    // 4.5, 8. The next sprite starts at x 5 and misses the view altogether.
    auto& edge = sprite({5.2f, 0, 7.5f}, {1, 0, 0, 1});  // a corner pokes into the view
    auto& outside = sprite({6, 0, 0}, {1, 0, 0, 1});
    auto& hidden = sprite({0, 0, 2}, {1, 0, 0, 1});
    hidden.shown = false;
    auto& otherLayer = sprite({0, 0, -2}, {1, 0, 0, 1});
    otherLayer.object().layer = 3;
    // All layers but 3, so the sprite on layer 3 is culled although it lies within the view.
    camera->cullingMask = ~(1u << 3);
    frames(1);
    EXPECT_TRUE(inView.isVisible());
    EXPECT_TRUE(edge.isVisible());
    EXPECT_FALSE(outside.isVisible());
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_FALSE(otherLayer.isVisible());

    // A second camera that draws layer 3 makes it visible; the sprite outside stays culled.
    engine::SceneObject& cam2 = scene->create("Second camera");
    cam2.transform().localPosition = {0, 10, 0};
    cam2.transform().localRotation = flat;
    auto& second = cam2.add<engine::Camera>();
    second.orthographic = true;
    // The reverse of the first camera's mask. The main camera still rejects that sprite, so the
    // check below shows that being seen by one camera is enough to be visible.
    second.cullingMask = 1u << 3;
    second.depth = 1;
    second.clearColor = false;
    frames(1);
    EXPECT_TRUE(otherLayer.isVisible());
    EXPECT_FALSE(outside.isVisible());
    // Five sprites were made, and the count includes the one that is not shown and the one out of
    // view. Counting per camera would give 10 here.
    EXPECT_EQ(renderer().stats().considered, 5) << "each sprite is looked at once a frame, not per camera";
}

TEST_F(RendererTest, HigherSortingOrderIsDrawnOnTopAndColoursBlend) {
    sprite({0, 0, 0}, {0, 0, 1, 1}, 5);
    sprite({0, 0, 0}, {1, 0, 0, 1}, 1);      // created later but below
    sprite({-3, 0, 5}, {0, 1, 0, 0.5f}, 0);  // half-transparent over the black background
    frames(1);
    const engine::Picture shot = engine::FrameCapture::captureScreen();
    ASSERT_EQ(shot.width, 90);
    ASSERT_EQ(shot.height, 160);
    // World to pixel is 45 + 10x and 80 + 10z. The two stacked sprites are at 45, 80; the green
    // one at -3, 5 is at 15, 130, where half of green over black leaves 0.5. The last point is
    // world z 7, which no sprite covers, so it shows the background.
    expectColour(pixel(shot, 45, 80), {0, 0, 1, 1});
    expectColour(pixel(shot, 15, 130), {0, 0.5f, 0, 1});
    expectColour(pixel(shot, 45, 150), {0, 0, 0, 1});
}

TEST_F(RendererTest, AMissingPictureIsNamedOnceAndDrawnAsAPlainQuad) {
    auto& s = sprite({0, 0, 0}, {1, 1, 0, 1}, 0, "no-such-picture.svg");
    frames(3);
    EXPECT_TRUE(s.isVisible());
    // Several frames have drawn the sprite by now, so a count of one shows that the warning is not
    // repeated with each draw.
    EXPECT_EQ(engine::Log::count("warning: picture not found: no-such-picture.svg (drawn as a plain quad)"), 1);
    expectColour(pixel(engine::FrameCapture::captureScreen(), 45, 80), {1, 1, 0, 1});
}

TEST_F(RendererTest, AHeadlessRunDrawsOnlyTheFramesThatAreCaptured) {
    renderer().setRasterize(false);  // as a headless backend starts
    auto& s = sprite({0, 0, 0}, {1, 0, 0, 1}, 0, "point.svg");
    auto& off = sprite({40, 0, 0}, {0, 1, 0, 1});
    frames(3);
    EXPECT_TRUE(s.isVisible()) << "the cameras still cull every frame";
    EXPECT_FALSE(off.isVisible());
    EXPECT_EQ(renderer().textures().loads(), 0) << "nothing was drawn";
    s.visible = false;  // what the frame's own pass saw stays as it was after a capture
    const auto shot = engine::FrameCapture::captureScreen();
    // The load count going from 0 to 1 shows that the capture itself did the drawing. The sprite
    // is drawn in it, yet its visible flag keeps the value set by hand above.
    EXPECT_EQ(renderer().textures().loads(), 1);
    EXPECT_FALSE(s.isVisible());
    expectColour(pixel(shot, 45, 80), {1, 0, 0, 1});
}

TEST_F(RendererTest, PicturesAreRasterisedOncePerSizeTheyNeed) {
    // At scale 1 both sprites need 20 pixels, so they share one raster. The load counter is a
    // running total: it rises to 2 for the bigger raster and must stay there when the sprite
    // shrinks again.
    auto& a = sprite({-2, 0, 0}, {1, 1, 1, 1}, 0, "point.svg");
    sprite({2, 0, 0}, {1, 1, 1, 1}, 0, "point.svg");
    frames(3);
    EXPECT_EQ(renderer().textures().loads(), 1);
    a.object().transform().localScale = {8, 8, 8};  // 160 pixels wide now: a bigger raster
    frames(2);
    EXPECT_EQ(renderer().textures().loads(), 2);
    a.object().transform().localScale = {1, 1, 1};  // the big one serves small uses too
    frames(1);
    EXPECT_EQ(renderer().textures().loads(), 2);
}

TEST_F(RendererTest, TheGroundTextureRepeatsAndScrollsWithItsOffset) {
    engine::SceneObject& ground = scene->create("Ground");
    ground.transform().localRotation = flat;
    auto material = std::make_shared<engine::Material>();
    material->texture = "ground_tile.svg";
    material->textureScale = {3, 3};
    auto& quad = ground.add<engine::QuadRenderer>();
    quad.material = material;
    // Exactly the size of the camera's view, so the texture fills the whole captured frame.
    quad.size = {9, 16};
    auto capture = [&](Vec2 offset) {
        material->setTextureOffset("_MainTex", offset);
        frames(1);
        return engine::FrameCapture::captureScreen().pixels;
    };
    const auto still = capture({0, 0});
    // Offsets count in tiles: 1 and -2 shift the pattern by whole periods and must match byte for
    // byte, while 0.5 lands between two repeats and must differ.
    EXPECT_EQ(capture({1, 0}), still) << "a whole period looks the same";
    EXPECT_EQ(capture({0, -2}), still);
    EXPECT_NE(capture({0.5f, 0}), still);
    // Guards the comparisons above against passing on a blank frame: a plain quad would give a
    // single colour, so more than three prove that the texture is drawn. Alpha is left out of the
    // packed value.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < still.size(); i += 4)
        colours.insert(still[i] << 16 | still[i + 1] << 8 | still[i + 2]);
    EXPECT_GT(colours.size(), 3u);
}

TEST_F(RendererTest, InterfaceColoursMultiplyTintAndInheritedAlpha) {
    engine::SceneObject& canvas = scene->create("Canvas");
    canvas.add<engine::RectTransform>();
    canvas.add<engine::Canvas>();
    // This alpha is inherited by the panel and the label below the canvas, so over black it halves
    // their colours: the white image under a red tint comes out as 0.5 red.
    canvas.add<engine::CanvasRenderer>().alpha = 0.5f;
    engine::SceneObject& panel = scene->create("Panel", &canvas);
    auto& rect = panel.add<engine::RectTransform>();
    rect.sizeDelta = {400, 400};  // 33x33 pixels at the centre
    panel.add<engine::Image>().color = {1, 1, 1, 1};
    auto& button = panel.add<engine::Button>();
    button.normalTint = {1, 0, 0, 1};
    engine::SceneObject& label = scene->create("Label", &canvas);
    auto& labelRect = label.add<engine::RectTransform>();
    labelRect.anchoredPosition = {0, 600};
    labelRect.sizeDelta = {1000, 300};
    auto& text = label.add<engine::Text>();
    text.text = "Hi";
    text.fontSize = 200;
    frames(1);
    engine::Picture shot = engine::FrameCapture::captureScreen();
    expectColour(pixel(shot, 45, 80), {0.5f, 0, 0, 1});
    int lit = 0;
    // The label's centre is 600 canvas units up and 12 units make a pixel, so it sits at y 130 and
    // is 25 pixels high, which these rows cover. Half alpha caps red at 0.5, so the 0.3 threshold
    // counts pixels that glyphs cover well.
    for (int y = 118; y < 142; ++y)
        for (int x = 0; x < 90; ++x) lit += pixel(shot, x, y).r > 0.3f ? 1 : 0;
    EXPECT_GT(lit, 20) << "the text is drawn";

    button.interactable = false;  // the disabled tint, 0.6 grey at 0.55 alpha, under the canvas's half
    frames(1);
    shot = engine::FrameCapture::captureScreen();
    expectColour(pixel(shot, 45, 80), {0.6f * 0.55f * 0.5f, 0.6f * 0.55f * 0.5f, 0.6f * 0.55f * 0.5f, 1});
}

TEST_F(RendererTest, CapturedFramesSurviveAPngRoundTrip) {
    // Red, green and blue all differ, so swapped channels would show in the byte comparison after
    // loading.
    sprite({0, 0, 0}, {0.2f, 0.6f, 1, 1});
    frames(1);
    const engine::Picture shot = engine::FrameCapture::captureScreen();
    test::PrefsTempDir dir;
    ASSERT_TRUE(engine::FrameCapture::savePng(shot, dir.file("shot.png")));
    const engine::Picture back = engine::FrameCapture::loadPng(dir.file("shot.png"));
    EXPECT_EQ(back.width, shot.width);
    EXPECT_EQ(back.height, shot.height);
    EXPECT_EQ(back.pixels, shot.pixels);

    // Failures are reported by the result: saving into a folder that does not exist or saving an
    // empty picture returns false, and loading an absent file gives an empty picture.
    EXPECT_FALSE(engine::FrameCapture::savePng(shot, dir.file("no-folder/shot.png")));
    EXPECT_TRUE(engine::FrameCapture::loadPng(dir.file("missing.png")).empty());
    EXPECT_FALSE(engine::FrameCapture::savePng(engine::Picture{}, dir.file("empty.png")));
}

// Two fields of the same sprites under two parents, one filed static and one looked at every frame: the
// camera must see exactly the same of each, however the parents and the camera move.
TEST_F(RendererTest, StaticSpritesAreSeenThroughTheirParentsGridAsIfLookedAtOneByOne) {
    engine::SceneObject& staticField = scene->create("Static field");
    engine::SceneObject& movingField = scene->create("Moving field");
    std::vector<std::pair<engine::SpriteRenderer*, engine::SpriteRenderer*>> twins;
    // Makes 25 by 25 pairs, 7 units apart. At rest only x 0 with z -7, 0 and 7 reach into the
    // view, three pairs of 625, so the limits on the seen count hold with room to spare.
    for (int x = -12; x <= 12; ++x)
        for (int z = -12; z <= 12; ++z) {
            auto make = [&](engine::SceneObject& parent, bool isStatic) {
                engine::SceneObject& o = scene->create("cloud", &parent);
                o.transform().localPosition = {x * 7.0f, 1.0f, z * 7.0f};
                o.transform().localRotation = flat;
                auto& s = o.add<engine::SpriteRenderer>();
                s.size = {3, 2};
                s.isStatic = isStatic;
                return &s;
            };
            twins.emplace_back(make(staticField, true), make(movingField, false));
        }
    auto expectTwinsAlike = [&](const char* step) {
        int seen = 0;
        for (auto [a, b] : twins) {
            // The moving twin, looked at singly, is the reference for the static one. The seen
            // count then rules out agreement that comes merely from all or none being visible.
            EXPECT_EQ(a->isVisible(), b->isVisible())
                << step << " at " << a->transform().localPosition.x << ", " << a->transform().localPosition.z;
            seen += a->isVisible() ? 1 : 0;
        }
        EXPECT_GT(seen, 0) << step;
        EXPECT_LT(seen, 100) << step << ": most of the field is out of view";
    };
    // Applies one change to both parents, since the twins are comparable only while their parents'
    // transforms stay equal.
    auto both = [&](auto change) {
        change(staticField.transform());
        change(movingField.transform());
    };
    frames(1);
    expectTwinsAlike("at rest");
    both([](engine::Transform& t) { t.localPosition = {31, 0, -45}; });
    frames(1);
    expectTwinsAlike("parents moved");
    both([](engine::Transform& t) {
        t.localRotation = engine::eulerDegrees({0, 37, 0});
        t.localScale = engine::Vec3{1.7f};
    });
    camera->transform().localPosition = {-20, 10, 30};
    frames(1);
    expectTwinsAlike("parents turned and scaled, camera moved");
    camera->orthographic = false;  // a perspective view reaches further at the sides
    camera->transform().localPosition = {0, 25, 0};
    frames(1);
    expectTwinsAlike("perspective");
}

// Static sprites that leave before the first frame files them (most of a field, then one back): only
// those still there are filed and seen.
TEST_F(RendererTest, StaticSpritesThatLeaveBeforeTheyAreFiledAreNeverSeen) {
    engine::SceneObject& field = scene->create("Field");
    engine::SceneObject& cloud = scene->createTemplate("cloud");
    cloud.transform().localRotation = flat;
    auto& look = cloud.add<engine::SpriteRenderer>();
    look.size = {0.5f, 0.5f};
    look.isStatic = true;
    std::vector<engine::SpriteRenderer*> sprites;
    for (int i = 0; i < 10; ++i) {
        // Gives x from -4 to 4 in steps of 2, on the rows z -3 and 3. All ten places are in view,
        // so a sprite that is not visible must have left.
        const Vec3 at{-4.0f + static_cast<float>(i % 5) * 2.0f, 0, i < 5 ? -3.0f : 3.0f};
        sprites.push_back(scene->copy(cloud.ref(), at, flat, &field)->get<engine::SpriteRenderer>());
    }
    // Leaves 1, 4 and 6 enabled; 8 then comes back and 4 is destroyed, so 1, 6 and 8 remain.
    for (int i : {0, 2, 3, 5, 7, 8, 9}) sprites[static_cast<std::size_t>(i)]->setEnabled(false);
    sprites[8]->setEnabled(true);
    scene->destroy(sprites[4]->object());
    frames(1);
    const std::set<int> seen = {1, 6, 8};
    for (int i = 0; i < 10; ++i) {
        if (i == 4) continue;  // destroyed
        EXPECT_EQ(sprites[static_cast<std::size_t>(i)]->isVisible(), seen.count(i) == 1) << "sprite " << i;
    }
    EXPECT_EQ(renderer().cullSprites(*camera), 3);
    frames(1);
    const auto& grids = engine::SpriteRegistry::current().grids();
    // Grids are keyed by the parent's transform, so the field has one of its own, holding the
    // three that remain.
    ASSERT_EQ(grids.count(&field.transform()), 1u);
    EXPECT_EQ(grids.at(&field.transform())->size(), 3u) << "only the enabled sprites stay filed";
}

TEST_F(RendererTest, AStaticSpriteThatLeavesOrMovesIsNoLongerSeenWhereItWas) {
    engine::SceneObject& field = scene->create("Field");
    auto make = [&](Vec3 at) -> engine::SpriteRenderer& {
        auto& s = scene->create("cloud", &field).add<engine::SpriteRenderer>();
        s.transform().localPosition = at;
        s.transform().localRotation = flat;
        s.isStatic = true;
        return s;
    };
    auto& goesOff = make({0, 0, 0});
    auto& destroyed = make({2, 0, 2});
    auto& moved = make({-2, 0, -2});
    frames(1);
    ASSERT_TRUE(goesOff.isVisible() && destroyed.isVisible() && moved.isVisible());
    goesOff.setEnabled(false);
    scene->destroy(destroyed.object());
    // Against the rules for a static sprite, but still right while a camera sees it: into another cell.
    moved.transform().localPosition = {1, 0, 1};
    frames(1);
    EXPECT_FALSE(goesOff.isVisible());
    EXPECT_TRUE(moved.isVisible());
    // Far outside the view, whose edge is at x 4.5. The frame before this saw the sprite at its
    // second place, so a stale entry there would keep it visible.
    moved.transform().localPosition = {80, 0, 0};
    goesOff.setEnabled(true);
    frames(1);
    EXPECT_FALSE(moved.isVisible());
    EXPECT_TRUE(goesOff.isVisible());
    scene->destroy(field);  // the whole field goes with its grid
    frames(2);
    EXPECT_EQ(renderer().cullSprites(*camera), 0);
}

}  // namespace
