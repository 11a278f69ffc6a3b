#include "platform/audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

/// Keeps what the sound libraries print on stderr while they look for a device (ALSA names every card it
/// does not find); whether a device was found is reported through SDL and logged by us in one line.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// Samples mixed at a time. Closing the mixer waits about three buffers for the sound to drain: 60 ms with
// the window's buffer. A headless run hears nothing and is over in moments, so its buffer is short; a
// window left on the dummy driver (no sound card) keeps the window's, which wakes the mixer less often.
constexpr int kWindowChunk = 1024;
constexpr int kHeadlessChunk = 128;

bool openMixer(bool quiet, int chunk) {
    std::optional<QuietStderr> silence;
    if (quiet) silence.emplace();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Every clip is mono at 44.1 kHz and nothing is panned: a mono mixer keeps the clips as they are
    // stored, where a stereo one doubles each in memory, the 20 s of music included, as it reads it.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, chunk) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

int mixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::shared_ptr<MixerDevice> MixerDevice::open(bool dummyDriver) {
    bool opened = false;
    std::string firstFault;
    if (!dummyDriver) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // an earlier fall-back to the dummy driver does not stick
        opened = openMixer(true, kWindowChunk);
        if (!opened) firstFault = SDL_GetError();
    }
    if (!opened) {
        // Over SDL_AUDIODRIVER too: a driver the user named that does not exist must not keep the game mute.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        opened = openMixer(false, dummyDriver ? kHeadlessChunk : kWindowChunk);
    }
    // One line for what happened, whichever way it went.
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    const std::string named = asked && *asked && !dummyDriver
                                  ? "the sound driver \"" + std::string(asked) + "\" set in SDL_AUDIODRIVER"
                                  : "no sound device";
    if (!opened) {
        Log::warning("audio is off: " + (firstFault.empty() ? std::string() : named + " (" + firstFault + "), and ") +
                     "the mixer could not be opened (" + SDL_GetError() + ")");
        return nullptr;
    }
    if (dummyDriver)
        Log::info("Audio runs on the dummy driver (headless)");
    else if (!firstFault.empty() && asked && *asked)
        Log::warning(named + " could not be opened (" + firstFault + "); audio runs on the dummy driver, silent",
                     Log::Audience::player);
    else if (!firstFault.empty())
        Log::info("No sound device (" + firstFault + "); audio runs on the dummy driver");
    const char* driver = SDL_GetCurrentAudioDriver();
    Mix_AllocateChannels(kChannels);
    return std::shared_ptr<MixerDevice>(new MixerDevice(driver ? driver : "unknown"));
}

MixerDevice::MixerDevice(std::string driver)
    : driver_(std::move(driver)), voiceOnChannel_(kChannels, 0), volumeOnChannel_(kChannels, 1.0f) {}

MixerDevice::~MixerDevice() {
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerDevice::chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    const std::string path = Assets::sound(clip);
    if (path.empty()) {
        Log::warning("sound not found: " + (clip.empty() ? std::string("(no clip)") : clip));
    } else if (!(c = Mix_LoadWAV(path.c_str()))) {
        Log::warning("sound " + clip + " could not be loaded from " + path +
                     " (damaged or not a sound file: " + Mix_GetError() + ")");
    }
    chunks_.emplace(clip, c);
    return c;
}

int MixerDevice::channelOf(int voice) const {
    if (voice <= 0) return -1;
    for (int ch = 0; ch < kChannels; ++ch)
        if (voiceOnChannel_[static_cast<std::size_t>(ch)] == voice) return ch;
    return -1;
}

int MixerDevice::play(const std::string& clip, bool loop, float volume) {
    Mix_Chunk* c = chunk(clip);
    if (!c) return -1;
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return -1;  // every channel busy: the sound is dropped
    const int voice = nextVoice_++;
    voiceOnChannel_[static_cast<std::size_t>(ch)] = voice;
    volumeOnChannel_[static_cast<std::size_t>(ch)] = volume;
    Mix_Volume(ch, mixerVolume(volume));
    return voice;
}

void MixerDevice::stop(int voice) {
    const int ch = channelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    voiceOnChannel_[static_cast<std::size_t>(ch)] = 0;
}

bool MixerDevice::isPlaying(int voice) const {
    const int ch = channelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void MixerDevice::setVolume(int voice, float volume) {
    const int ch = channelOf(voice);
    if (ch < 0) return;
    volumeOnChannel_[static_cast<std::size_t>(ch)] = volume;
    Mix_Volume(ch, mixerVolume(volume));
}

void MixerDevice::setMasterVolume(float volume) { Mix_MasterVolume(mixerVolume(volume)); }

}  // namespace engine
