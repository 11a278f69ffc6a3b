/*
 * Stands in for the sound device so that tests can ask what was played. A voice's handle is its
 * index in `voices`, so entries must not be removed or reordered: a stopped voice stays in the
 * list, marked as not playing. AudioRecording puts a new recorder in place for its scope.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"

namespace test {

/// A sound device that remembers what was played, at what volume, and what still plays.
class AudioRecorder : public engine::AudioDevice {
public:
    struct Voice {
        std::string clip;
        bool loop = false;
        float volume = 1.0f;
        // Cleared by stop() alone; a clip that does not loop never ends by itself here.
        bool playing = true;
    };
    std::vector<Voice> voices;
    float master = 1.0f;

    int play(const std::string& clip, bool loop, float volume) override {
        voices.push_back({clip, loop, volume, true});
        return static_cast<int>(voices.size()) - 1;
    }
    void stop(int voice) override {
        if (valid(voice)) voices[static_cast<std::size_t>(voice)].playing = false;
    }
    bool isPlaying(int voice) const override { return valid(voice) && voices[static_cast<std::size_t>(voice)].playing; }
    void setVolume(int voice, float volume) override {
        if (valid(voice)) voices[static_cast<std::size_t>(voice)].volume = volume;
    }
    void setMasterVolume(float volume) override { master = volume; }

    // Counts every start of the clip, including voices stopped since.
    int plays(const std::string& clip) const {
        int n = 0;
        for (const auto& v : voices) n += v.clip == clip;
        return n;
    }

private:
    // Unknown handles, such as -1, are ignored by the setters and count as not playing.
    bool valid(int voice) const { return voice >= 0 && voice < static_cast<int>(voices.size()); }
};

/// Installs a recorder as the engine's sound device for the lifetime of a test.
struct AudioRecording {
    std::shared_ptr<AudioRecorder> device = std::make_shared<AudioRecorder>();
    AudioRecording() {
        engine::AudioListener::setVolume(1.0f);
        engine::AudioListener::setDevice(device);
    }
    ~AudioRecording() {
        engine::AudioListener::setDevice(nullptr);
        // The listener's volume is shared by all tests, so a changed value would otherwise reach
        // the next one.
        engine::AudioListener::setVolume(1.0f);
    }
};

}  // namespace test
