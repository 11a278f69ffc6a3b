#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSource.h"

struct Mix_Chunk;

namespace engine {

/// Plays sounds with SDL_mixer: each clip is read once from assets/sounds and kept, every play gets a
/// mixer channel of its own, and the master volume scales everything. Without a sound device (a build
/// machine, a headless run) the mixer runs on SDL's dummy driver: nothing is heard, the game goes on.
class MixerDevice : public AudioDevice {
public:
    /// Opens the mixer on the default driver, or straight on the dummy one; falls back to the dummy
    /// driver when no device can be opened. Returns nullptr (and logs why) when even that fails.
    static std::shared_ptr<MixerDevice> open(bool dummyDriver);
    ~MixerDevice() override;

    int play(const std::string& clip, bool loop, float volume) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;
    void setMasterVolume(float volume) override;

    /// The SDL audio driver in use ("dummy" without a device).
    const std::string& driver() const { return driver_; }

    static constexpr int kChannels = 32;

private:
    explicit MixerDevice(std::string driver);
    Mix_Chunk* chunk(const std::string& clip);
    int channelOf(int voice) const;

    std::string driver_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  ///< nullptr for a clip that could not be read
    std::vector<int> voiceOnChannel_;                     ///< the voice each channel plays (or last played)
    std::vector<float> volumeOnChannel_;
    int nextVoice_ = 1;
};

}  // namespace engine
