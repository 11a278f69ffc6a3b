// Cost of the interface during a run: the in-game screen with its elements popping in, the figures
// refreshed every frame, the frozen screens and the game-over screen waiting inactive.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "game/rules/VerdaxGameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/GeometryBatch.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureCache.h"
#include "platform/sdl/HeadlessBackend.h"
#include "platform/ui/CanvasPainter.h"
#include "scene/GameScene.h"
#include "scene/ScreensScene.h"
#include "screens/GUICanvas.h"
#include "screens/InGameGUI.h"

namespace {

void buildInterface(engine::Scene& scene) {
    GameSceneParts parts;
    buildRunCore(scene, parts);
    buildScreens(scene, parts);
}

std::unique_ptr<engine::Scene> inGame() {
    engine::Log::setQuiet(true);
    auto scene = std::make_unique<engine::Scene>(buildInterface);  // on a fresh context of its own
    engine::PrefsStore::openInMemory();
    engine::PrefsStore::setInt("TUTORIALSHOWN", 1);
    scene->load();
    scene->runFrame(1.0f / 60.0f);
    VerdaxGameManager::instance->StartGame();
    return scene;
}

// Every 20 frames the screen spawns again, so that its pop-in effects are always running.
void runInGameFrames(benchmark::State& state, engine::Scene& scene) {
    GUICanvas* canvas = InGameGUI::instance->object().get<GUICanvas>();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 20 == 0) canvas->activateCanvas();
        scene.runFrame(1.0f / 60.0f);
    }
}

/// The interface's components alone: effects, canvases, screen figures, shortcuts.
void BM_InGameInterfaceLogic(benchmark::State& state) {
    auto scene = inGame();
    runInGameFrames(state, *scene);
}
BENCHMARK(BM_InGameInterfaceLogic)->Unit(benchmark::kMicrosecond);

/// The same frame drawn headless at 540×960 (no world in this scene): pointer dispatch and the software
/// painting of every canvas included.
void BM_InGameInterfaceDrawn(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    auto scene = inGame();
    engine::HeadlessBackend backend(engine::HeadlessBackend::Settings{});
    backend.attach(*scene);
    backend.stage().renderer().setRasterize(true);  // headless runs draw only captured frames by themselves
    scene->runFrame(1.0f / 60.0f);                  // textures and texts are made once, before the measure
    runInGameFrames(state, *scene);
    backend.detach(*scene);
}
BENCHMARK(BM_InGameInterfaceDrawn)->Unit(benchmark::kMicrosecond);

/// The interface pass of a run's frame: the interface's components, then the painter's layout, look-ups and
/// batching of every canvas, clipped to one pixel so that the software surface's filling is left out.
void BM_InGameInterfacePass(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    auto scene = inGame();
    engine::HeadlessBackend backend(engine::HeadlessBackend::Settings{540, 960});
    engine::TextureCache textures(backend.stage().sdlRenderer());
    engine::GeometryBatch batch(backend.stage().sdlRenderer());
    batch.setCopyAlignedQuads(true);  // as the renderer does on the software surface
    engine::CanvasPainter painter(backend.stage().sdlRenderer(), textures, batch);
    const SDL_Rect pixel{0, 0, 1, 1};
    SDL_RenderSetClipRect(backend.stage().sdlRenderer(), &pixel);
    painter.draw(*scene, 0, 0, 960);  // textures and texts are made once, before the measure
    batch.flush();
    GUICanvas* canvas = InGameGUI::instance->object().get<GUICanvas>();
    int frame = 0, quads = 0;
    for (auto _ : state) {
        if (++frame % 20 == 0) canvas->activateCanvas();
        scene->runFrame(1.0f / 60.0f);
        quads = painter.draw(*scene, 0, 0, 960);
        batch.flush();
    }
    state.counters["quads"] = quads;
}
BENCHMARK(BM_InGameInterfacePass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
