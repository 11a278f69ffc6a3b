#include "app/Backend.h"

#include <chrono>

#include "app/Options.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerDevice.h"
#include "platform/input/InputScript.h"
#include "platform/sdl/Display.h"

DisplayBackend::DisplayBackend(const Options& options) : options_(options) {
    engine::Display::Settings settings;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    settings.fullscreen = options.fullscreen;
    settings.headless = options.headless;
    display_ = std::make_unique<engine::Display>(settings);
    display_->setInputScript(options.script.get());
    audio_ = engine::MixerDevice::open(options.headless);
    if (audio_) engine::AudioListener::setDevice(audio_);
    lastFrame_ = std::chrono::steady_clock::now();
}

// The scene goes first (its sources stop their voices on the way out), then the sound, then the window.
DisplayBackend::~DisplayBackend() {
    engine::AudioListener::setDevice(nullptr);
    audio_.reset();
    display_.reset();
}

void DisplayBackend::attach(engine::Scene& scene) { display_->attach(scene); }

void DisplayBackend::setInputFeeder(std::function<void()> feeder) { display_->setInputFeeder(std::move(feeder)); }

bool DisplayBackend::beginFrame(float& seconds) {
    if (display_->closeRequested()) return false;
    if (options_.headless) {
        seconds = options_.fixedDt;
        return true;
    }
    // Real time since the last frame began; the engine's clock clamps a long stall.
    const auto now = std::chrono::steady_clock::now();
    seconds = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    return true;
}

void DisplayBackend::endFrame() { display_->present(); }

std::unique_ptr<Backend> makeBackend(const Options& options) { return std::make_unique<DisplayBackend>(options); }
