#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace engine {

/// What plays sounds: SDL_mixer on a device (or its dummy driver), or a recorder in tests.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Starts a clip from the beginning on a voice of its own; returns the voice, or -1.
    virtual int play(const std::string& clip, bool loop, float volume) = 0;
    virtual void stop(int voice) = 0;
    virtual bool isPlaying(int voice) const = 0;
    virtual void setVolume(int voice, float volume) = 0;
    /// Master volume 0..1 over everything.
    virtual void setMasterVolume(float volume) = 0;
};

/// What a sound is, for the player's volume of each kind.
enum class AudioGroup { effects, music };

/// The global output: the engine's master volume, the player's volume of each group, and the device that
/// plays.
class AudioListener {
public:
    static float volume();
    static void setVolume(float volume);
    /// 0..1 over every source of the group, on top of each source's own volume; applies at once to
    /// what is playing.
    static float groupVolume(AudioGroup group);
    static void setGroupVolume(AudioGroup group, float volume);
    static AudioDevice* device();
    /// The backend installs its device; nullptr falls back to a silent recorder.
    static void setDevice(std::shared_ptr<AudioDevice> device);

    /// A sound started by a source, and the frame it started in (counted from 0).
    struct Started {
        std::string clip;
        std::uint64_t frame = 0;
    };
    /// The last sounds started, oldest first (at most `kStartedKept`), for the run report.
    static const std::deque<Started>& recentlyStarted();
    static constexpr std::size_t kStartedKept = 100;
};

/// Plays one clip; several sources may play at once.
class AudioSource : public Component {
public:
    std::string clip;  ///< sound file name under assets/sounds, e.g. "point.wav"
    bool loop = false;
    bool playOnEnable = false;
    AudioGroup group = AudioGroup::effects;
    float getVolume() const { return volume_; }
    void setVolume(float volume);

    /// Plays from the beginning; a sound already playing on this source restarts.
    void play();
    void stop();
    bool isPlaying() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    float deviceVolume() const { return volume_ * AudioListener::groupVolume(group); }
    float volume_ = 1.0f;
    int voice_ = -1;
};

}  // namespace engine
