// Costs of drawing: culling a cloud field of 35,000 sprites of which about 500 are in view, a whole frame of
// it on the headless software surface, and the interface pass of 50 elements.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GeometryBatch.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/sdl/HeadlessBackend.h"
#include "platform/ui/CanvasPainter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

const engine::Quat kFlat = engine::eulerDegrees({90.0f, 0.0f, 0.0f});

/// The cloud field as the game scatters it: a parent with 35,000 flat clouds within 800 units, denser
/// towards the middle, and a camera looking straight down that shows about 500 of them.
struct CloudField {
    engine::Context context;
    std::unique_ptr<engine::HeadlessBackend> backend;
    std::unique_ptr<engine::Scene> scene;
    engine::Camera* camera = nullptr;

    CloudField() {
        engine::Log::setQuiet(true);
        backend = std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Settings{540, 960});
        scene = std::make_unique<engine::Scene>(context);
        engine::Random::seed(5);
        scene->beginBuild();
        engine::SceneObject& cam = scene->create("Camera");
        cam.transform().localPosition = {0.0f, 60.0f, 0.0f};
        cam.transform().localRotation = kFlat;
        camera = &cam.add<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 92.0f;
        engine::SceneObject& parent = scene->create("Clouds");
        for (int i = 0; i < 35000; ++i) {
            engine::SceneObject& c = scene->create("cloud", &parent);
            const engine::Vec3 p = engine::Random::insideUnitSphere() * 800.0f;
            c.transform().localPosition = {p.x, 1.0f, p.z};
            c.transform().localRotation = kFlat;
            auto& s = c.add<engine::SpriteRenderer>();
            s.picture = "cloud_" + std::to_string(i % 3) + ".svg";
            s.size = {3.2f, 2.0f};
            s.isStatic = true;
        }
        scene->endBuild();
        backend->attach(*scene);
    }
    ~CloudField() {
        backend->detach(*scene);
        scene.reset();
        backend.reset();
    }
};

/// Times the culling pass of the field's camera, with what it saw and what it looked at.
void measureCulling(benchmark::State& state, CloudField& field) {
    int seen = 0;
    for (auto _ : state) benchmark::DoNotOptimize(seen = field.backend->stage().renderer().cullSprites(*field.camera));
    state.counters["in_view"] = seen;
    // Sprites the pass looked at each time: the cost that grows with the field rather than with the view.
    const auto passes = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["looked_at"] = field.backend->stage().renderer().stats().considered / passes;
}

void BM_CullingPass35k(benchmark::State& state) {
    CloudField field;
    measureCulling(state, field);
}
BENCHMARK(BM_CullingPass35k)->Unit(benchmark::kMicrosecond);

/// The same field with 5,000 missiles alive around the plane: moving sprites, each looked at every pass,
/// within 250 units of the camera. Goal: under 1 ms.
void BM_CullingPass5000Missiles(benchmark::State& state) {
    CloudField field;
    field.scene->beginBuild();
    for (int i = 0; i < 5000; ++i) {
        engine::SceneObject& m = field.scene->create("Missile");
        const engine::Vec3 p = engine::Random::insideUnitSphere() * 250.0f;
        m.transform().localPosition = {p.x, 0.5f, p.z};
        m.transform().localRotation = kFlat * engine::angleAxisDegrees(static_cast<float>(i % 360), engine::kUp);
        auto& s = m.add<engine::SpriteRenderer>();
        s.picture = "missile.svg";
        s.size = {0.5f, 1.2f};
    }
    field.scene->endBuild();
    measureCulling(state, field);
}
BENCHMARK(BM_CullingPass5000Missiles)->Unit(benchmark::kMicrosecond);

void BM_RenderFrame35k(benchmark::State& state) {
    CloudField field;
    engine::Renderer& r = field.backend->stage().renderer();
    r.render(*field.scene);  // rasterises the pictures once
    for (auto _ : state) r.render(*field.scene);
    state.counters["quads"] = r.stats().drawn;
    state.counters["draw_calls"] = r.stats().drawCalls;
}
BENCHMARK(BM_RenderFrame35k)->Unit(benchmark::kMillisecond);

/// A screen of 50 elements: 10 buttons with a picture and a label, 20 icons and 10 texts under a panel.
void BM_InterfacePass50(benchmark::State& state) {
    engine::Log::setQuiet(true);
    engine::Context context;
    engine::HeadlessBackend backend(engine::HeadlessBackend::Settings{540, 960});
    engine::Scene scene(context);
    engine::SceneObject& canvas = scene.create("Canvas");
    canvas.add<engine::RectTransform>();
    canvas.add<engine::Canvas>();
    engine::SceneObject& panel = scene.create("Panel", &canvas);
    panel.add<engine::RectTransform>().sizeDelta = {1000, 1800};
    panel.add<engine::Image>().picture = "panel.svg";
    panel.add<engine::CanvasRenderer>().alpha = 0.9f;
    int made = 1;
    auto element = [&](engine::SceneObject& parent, float x, float y, float w, float h) -> engine::SceneObject& {
        engine::SceneObject& o = scene.create("e", &parent);
        auto& r = o.add<engine::RectTransform>();
        r.anchoredPosition = {x, y};
        r.sizeDelta = {w, h};
        ++made;
        return o;
    };
    for (int i = 0; i < 10; ++i) {
        engine::SceneObject& b = element(panel, (i % 2) * 440.0f - 220.0f, 700.0f - (i / 2) * 300.0f, 380, 160);
        b.add<engine::Image>().picture = "button.svg";
        b.add<engine::Button>();
        auto& t = element(b, 0, 0, 360, 140).add<engine::Text>();
        t.text = "Button " + std::to_string(i);
        t.bold = true;
    }
    for (int i = 0; i < 20; ++i)
        element(panel, (i % 5) * 200.0f - 400.0f, -200.0f - (i / 5) * 120.0f, 100, 100).add<engine::Image>().picture =
            "icon_star.svg";
    for (int i = 0; i < 9; ++i)
        element(panel, 0, -700.0f + i * 30.0f, 900, 60).add<engine::Text>().text = "Score " + std::to_string(i * 10);

    engine::TextureCache textures(backend.stage().sdlRenderer());
    engine::GeometryBatch batch(backend.stage().sdlRenderer());
    batch.setCopyAlignedQuads(true);  // as the renderer does on the software surface
    engine::CanvasPainter painter(backend.stage().sdlRenderer(), textures, batch);
    // Clipped to one pixel, the software renderer's filling costs next to nothing: what is left is the
    // layout, the look-ups and the batching that the pass itself does.
    const bool clipped = state.range(0) == 1;
    const SDL_Rect pixel{0, 0, 1, 1};
    SDL_RenderSetClipRect(backend.stage().sdlRenderer(), clipped ? &pixel : nullptr);
    int quads = painter.draw(scene, 0, 0, 960);
    batch.flush();
    for (auto _ : state) {
        quads = painter.draw(scene, 0, 0, 960);
        batch.flush();
    }
    state.counters["elements"] = made;
    state.counters["quads"] = quads;
    state.SetLabel(clipped ? "layout and batching" : "with software filling");
}
BENCHMARK(BM_InterfacePass50)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
