#include "platform/sdl/Stage.h"

#include "platform/render/Screen.h"
#include "platform/sdl/ReadPixels.h"
#include "platform/ui/CanvasPainter.h"

namespace engine {

Stage::Stage(SDL_Renderer* sdl, Drawing drawing) : sdl_(sdl), drawing_(drawing) {
    makeRenderer();
    FrameCapture::setSource([this] { return capture(); });
}

Stage::~Stage() { FrameCapture::setSource({}); }

void Stage::makeRenderer() {
    renderer_ = std::make_unique<Renderer>(sdl_);
    // The cameras still cull every frame either way, so what the game knows of visibility is the same.
    renderer_->setRasterize(drawing_ == Drawing::everyFrame);
    // The interface's canvases are drawn over the cameras with the renderer's own textures and batch.
    renderer_->setOverlay(std::make_unique<CanvasPainter>(sdl_, renderer_->textures(), renderer_->batch()));
    renderer_->setArea(area_.x, area_.y, area_.width, area_.height);
}

void Stage::tellContext() {
    if (area_.width > 0 && area_.height > 0) Screen::setSize(area_.width, area_.height);
    FrameCapture::setSource([this] { return capture(); });
}

// A stage handed on from an earlier session joins a scene on a context that knows nothing of it yet.
void Stage::attach(Scene& scene) {
    scene_ = &scene;
    scene.addSystem(renderer_.get());
    tellContext();
}

// The old renderer goes while its scene's context still stands, so that nothing of it is freed under the next.
void Stage::detach(Scene& scene) {
    scene.removeSystem(renderer_.get());
    if (scene_ != &scene) return;
    scene_ = nullptr;
    FrameCapture::setSource({});
    makeRenderer();
}

Area Stage::fit(int outputWidth, int outputHeight) {
    area_ = letterbox(outputWidth, outputHeight);
    Screen::setSize(area_.width, area_.height);
    renderer_->setArea(area_.x, area_.y, area_.width, area_.height);
    return area_;
}

Picture Stage::capture() {
    if (drawing_ == Drawing::whenCaptured && scene_) renderer_->drawForCapture(*scene_);
    return readPixels(sdl_, area_);
}

}  // namespace engine
