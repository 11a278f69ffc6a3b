/*
 * Plays clips through the installed device and scales them by three volumes: the source's own, its
 * group's and the master. A source multiplies the first two and passes the result on, while the
 * device gets the master separately. Started voices are listed in state held by the current
 * context, so that a group change can reach sounds already playing. Until a backend installs a
 * device, a silent one answers.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/core/Context.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

/// Keeps track of what would be playing, without a sound device: loops play until stopped, other clips
/// count as playing for the frame they start in.
class SilentDevice : public AudioDevice {
public:
    int play(const std::string&, bool loop, float) override {
        // A voice is the index of its flag, so entries stay after a stop and later voices get new
        // numbers.
        loops_.push_back(loop);
        return static_cast<int>(loops_.size()) - 1;
    }
    void stop(int voice) override {
        if (voice >= 0 && voice < static_cast<int>(loops_.size())) loops_[static_cast<std::size_t>(voice)] = false;
    }
    bool isPlaying(int voice) const override {
        return voice >= 0 && voice < static_cast<int>(loops_.size()) && loops_[static_cast<std::size_t>(voice)];
    }
    void setVolume(int, float) override {}
    void setMasterVolume(float) override {}

private:
    std::vector<bool> loops_;
};

/// A voice started by a source, with what it needs to follow a change of its group's volume.
struct Voice {
    int id;
    AudioGroup group;
    float volume;
};

struct AudioState {
    float master = 1.0f;
    std::array<float, 2> groups{1.0f, 1.0f};
    std::vector<Voice> voices;  ///< voices that may still play
    std::shared_ptr<AudioDevice> device = std::make_shared<SilentDevice>();
    std::deque<AudioListener::Started> started;
};
AudioState& audio() { return Context::current().part<AudioState>(); }
std::size_t index(AudioGroup g) { return static_cast<std::size_t>(g); }

void prune(AudioState& a) {
    std::erase_if(a.voices, [&](const Voice& v) { return !a.device->isPlaying(v.id); });
}

void track(int id, AudioGroup group, float volume) {
    // A clip the device could not start has no voice to follow.
    if (id < 0) return;
    auto& voices = audio().voices;
    if (voices.size() >= 64) prune(audio());  // short effects end by themselves; the list must not grow
    // A source that changes its volume tracks its voice again: replacing the entry keeps one per
    // voice and lets later group changes use the new volume.
    auto it = std::find_if(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices.end())
        voices.push_back(Voice{id, group, volume});
    else
        *it = Voice{id, group, volume};
}
}  // namespace

float AudioListener::volume() { return audio().master; }
void AudioListener::setVolume(float volume) {
    audio().master = std::clamp(volume, 0.0f, 1.0f);
    audio().device->setMasterVolume(audio().master);
}
float AudioListener::groupVolume(AudioGroup group) { return audio().groups[index(group)]; }
void AudioListener::setGroupVolume(AudioGroup group, float volume) {
    AudioState& a = audio();
    a.groups[index(group)] = std::clamp(volume, 0.0f, 1.0f);
    prune(a);
    // Rescales from each voice's own volume, not from the last result: a source at 0.5 in a group
    // set to 0.4 plays at 0.2, and at 0.5 again once the group returns to 1.
    for (const Voice& v : a.voices)
        if (v.group == group) a.device->setVolume(v.id, v.volume * a.groups[index(group)]);
}
AudioDevice* AudioListener::device() { return audio().device.get(); }
void AudioListener::setDevice(std::shared_ptr<AudioDevice> device) {
    audio().device = device ? std::move(device) : std::make_shared<SilentDevice>();
    // Voice numbers belong to the device that gave them, so the list starts empty; the new device
    // is then told the master volume set earlier.
    audio().voices.clear();
    audio().device->setMasterVolume(audio().master);
}

const std::deque<AudioListener::Started>& AudioListener::recentlyStarted() { return audio().started; }

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // Without a voice the volume is only stored, and the next play() reads it.
    if (voice_ < 0) return;
    AudioListener::device()->setVolume(voice_, deviceVolume());
    track(voice_, group, volume_);
}

void AudioSource::play() {
    if (voice_ >= 0) AudioListener::device()->stop(voice_);
    voice_ = AudioListener::device()->play(clip, loop, deviceVolume());
    track(voice_, group, volume_);
    // The start is recorded even when the device returned -1.
    auto& started = audio().started;
    // Counted from 0, as input scripts and screenshots count frames.
    started.push_back({clip, Time::frameCount() > 0 ? Time::frameCount() - 1 : 0});
    if (started.size() > AudioListener::kStartedKept) started.pop_front();
}

void AudioSource::stop() {
    if (voice_ >= 0) AudioListener::device()->stop(voice_);
    // Forgetting the voice makes a second stop, as on disable and then destroy, do nothing.
    voice_ = -1;
}

bool AudioSource::isPlaying() const { return voice_ >= 0 && AudioListener::device()->isPlaying(voice_); }

void AudioSource::onEnable() {
    if (playOnEnable) play();
}
void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

}  // namespace engine
