// Synthesises the game's sound effects and its music loop as 16-bit mono WAV files.
// Run at build time so that no recorded audio lives in the repository; the output is
// the same on every run (the noise generator has a fixed seed).
//
// Usage: verdax_synth OUTPUT_DIR

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int sampleRate = 44100;
constexpr double twoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

/// Small deterministic noise source; the same seed gives the same sounds on every build.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed) {}

    /// A uniform value in -1..1.
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state;
};

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

int toSamples(double seconds) { return static_cast<int>(std::lround(seconds * sampleRate)); }

/// Attack, decay to a sustain level, then release once the note is let go at `hold` seconds.
/// Every note goes through it so that nothing starts or stops on a click.
struct Envelope {
    double attack = 0.01;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;

    double at(double t, double hold) const {
        if (t < 0.0) return 0.0;
        double level = sustainPart(std::min(t, hold));
        if (t <= hold) return level;
        double r = (t - hold) / release;
        return r >= 1.0 ? 0.0 : level * (1.0 - r) * (1.0 - r);
    }

    double length(double hold) const { return hold + release; }

private:
    double sustainPart(double t) const {
        if (t < attack) return t / attack;
        double d = (t - attack) / decay;
        return sustain + (1.0 - sustain) * std::exp(-3.0 * d);
    }
};

/// Mixes `voice(t)` into `out` from `start` seconds on for `seconds`. With `wrap` the part that
/// runs past the end is folded back to the start, which keeps a loop seamless.
void mix(Buffer& out, double start, double seconds, const std::function<double(double)>& voice, bool wrap = false) {
    const int first = toSamples(start);
    const int count = toSamples(seconds);
    const int size = static_cast<int>(out.size());
    for (int i = 0; i < count; ++i) {
        int index = first + i;
        if (wrap) index %= size;
        if (index < 0 || index >= size) continue;
        out[static_cast<std::size_t>(index)] += voice(static_cast<double>(i) / sampleRate);
    }
}

/// Scales the buffer so that its loudest sample sits at `peakDb` dBFS.
void normalise(Buffer& buffer, double peakDb) {
    double peak = 0.0;
    for (double s : buffer) peak = std::max(peak, std::abs(s));
    if (peak <= 0.0) return;
    const double gain = std::pow(10.0, peakDb / 20.0) / peak;
    for (double& s : buffer) s *= gain;
}

/// A short fade at both ends, for effects whose voices could leave a tail at the cut.
void fadeEdges(Buffer& buffer, double seconds) {
    const int n = std::min(toSamples(seconds), static_cast<int>(buffer.size()) / 2);
    for (int i = 0; i < n; ++i) {
        const double g = static_cast<double>(i) / n;
        buffer[static_cast<std::size_t>(i)] *= g;
        buffer[buffer.size() - 1 - static_cast<std::size_t>(i)] *= g;
    }
}

void writeLe(std::ofstream& file, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool writeWav(const std::filesystem::path& path, const Buffer& buffer) {
    std::ofstream file(path, std::ios::binary);
    if (!file) return false;
    const auto dataBytes = static_cast<std::uint32_t>(buffer.size() * 2);
    file.write("RIFF", 4);
    writeLe(file, 36 + dataBytes, 4);
    file.write("WAVEfmt ", 8);
    writeLe(file, 16, 4);  // format chunk size
    writeLe(file, 1, 2);   // PCM
    writeLe(file, 1, 2);   // mono
    writeLe(file, sampleRate, 4);
    writeLe(file, sampleRate * 2, 4);  // bytes per second
    writeLe(file, 2, 2);               // bytes per frame
    writeLe(file, 16, 2);              // bits per sample
    file.write("data", 4);
    writeLe(file, dataBytes, 4);
    for (double s : buffer) {
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
        writeLe(file, static_cast<std::uint16_t>(v), 2);
    }
    return static_cast<bool>(file);
}

// ---- effects -------------------------------------------------------------------------------

Buffer button() {
    Buffer out(static_cast<std::size_t>(toSamples(0.08)), 0.0);
    double phase = 0.0;
    mix(out, 0.0, 0.08, [&](double t) {
        const double hz = 900.0 + 500.0 * std::exp(-t / 0.012);  // a quick downward chirp
        phase += twoPi * hz / sampleRate;
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.018);
        return env * (std::sin(phase) + 0.2 * std::sin(2.0 * phase));
    });
    fadeEdges(out, 0.004);
    normalise(out, -6.0);
    return out;
}

Buffer pickup() {
    Buffer out(static_cast<std::size_t>(toSamples(0.4)), 0.0);
    const double notes[] = {72, 76, 79, 84, 88};  // C major arpeggio climbing two octaves
    for (int i = 0; i < 5; ++i) {
        const double hz = midiToHz(notes[i]);
        const double start = 0.055 * i;
        Envelope env{0.004, 0.08, 0.35, 0.12};
        const double hold = 0.4 - start - env.release - 0.005;
        mix(out, start, env.length(hold), [=](double t) {
            const double shimmer = 1.0 + 0.25 * std::sin(twoPi * 14.0 * t);
            const double tone = std::sin(twoPi * hz * t) + 0.6 * std::sin(twoPi * hz * 1.006 * t) +
                                0.15 * std::sin(twoPi * hz * 2.0 * t);
            return env.at(t, hold) * shimmer * tone;
        });
    }
    fadeEdges(out, 0.005);
    normalise(out, -3.0);
    return out;
}

Buffer point() {
    Buffer out(static_cast<std::size_t>(toSamples(0.25)), 0.0);
    const double tones[][2] = {{0.0, midiToHz(83)}, {0.07, midiToHz(88)}};  // B5 then E6
    for (const auto& tone : tones) {
        const double start = tone[0];
        const double hz = tone[1];
        mix(out, start, 0.25 - start, [=](double t) {
            const double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.06);
            const double bell = std::sin(twoPi * hz * t) + 0.25 * std::exp(-t / 0.02) * std::sin(twoPi * hz * 2.76 * t);
            return env * bell;
        });
    }
    fadeEdges(out, 0.006);
    normalise(out, -3.0);
    return out;
}

Buffer gameover() {
    Buffer out(static_cast<std::size_t>(toSamples(1.2)), 0.0);
    struct Note {
        double start, hold, midi;
    };
    const Note notes[] = {{0.0, 0.18, 67}, {0.22, 0.18, 66}, {0.44, 0.18, 65}, {0.66, 0.34, 64}};
    for (const auto& n : notes) {
        const bool last = &n == &notes[3];
        Envelope env{0.012, 0.15, 0.6, last ? 0.18 : 0.06};
        double phase = 0.0;
        mix(out, n.start, env.length(n.hold), [=](double t) mutable {
            // The last tone sags and wobbles, the sound of a plane going down.
            const double bend = last ? -0.6 * t + 0.15 * std::sin(twoPi * 5.0 * t) * t : 0.0;
            const double hz = midiToHz(n.midi + bend);
            phase += twoPi * hz / sampleRate;
            const double tone = std::sin(phase) + 0.3 * std::sin(2.0 * phase) + 0.12 * std::sin(3.0 * phase);
            return env.at(t, n.hold) * tone;
        });
    }
    fadeEdges(out, 0.006);
    normalise(out, -3.0);
    return out;
}

Buffer explosion() {
    Buffer out(static_cast<std::size_t>(toSamples(0.6)), 0.0);
    Noise noise(0x5EEDu);
    double low = 0.0;
    double thumpPhase = 0.0;
    mix(out, 0.0, 0.6, [&](double t) {
        // A low-pass whose cutoff falls with time: a bright crack that turns into a rumble.
        const double cutoff = 300.0 + 5000.0 * std::exp(-t / 0.08);
        const double a = 1.0 - std::exp(-twoPi * cutoff / sampleRate);
        low += a * (noise.next() - low);
        thumpPhase += twoPi * (40.0 + 50.0 * std::exp(-t / 0.05)) / sampleRate;
        const double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.14);
        return env * (1.6 * low + 0.6 * std::sin(thumpPhase));
    });
    fadeEdges(out, 0.02);
    normalise(out, -3.0);
    return out;
}

// ---- music ---------------------------------------------------------------------------------

Buffer music() {
    constexpr double bpm = 96.0;
    constexpr double beat = 60.0 / bpm;
    constexpr int bars = 8;
    const double length = bars * 4 * beat;  // 20 s
    Buffer out(static_cast<std::size_t>(toSamples(length)), 0.0);
    auto at = [&](double beats) { return beats * beat; };

    // I - V - vi - IV, twice: roots and triads as MIDI notes.
    const int roots[] = {48, 43, 45, 41};
    const int chords[][3] = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}};

    for (int bar = 0; bar < bars; ++bar) {
        const int c = bar % 4;
        const double barStart = bar * 4.0;

        // Soft pad: the whole chord held through the bar, slow attack, tail folded into the next.
        for (int note : chords[c]) {
            const double hz = midiToHz(note);
            Envelope env{0.12, 0.5, 0.7, 0.35};
            const double hold = at(4.0) - 0.05;
            mix(
                out, at(barStart), env.length(hold),
                [=](double t) {
                    const double tone = std::sin(twoPi * hz * t) + 0.3 * std::sin(twoPi * hz * 2.003 * t);
                    return 0.07 * env.at(t, hold) * tone;
                },
                true);
        }

        // Plucked off-beat chord, the cheerful bounce of the tune.
        for (double off : {0.5, 1.5, 2.5, 3.5}) {
            for (int note : chords[c]) {
                const double hz = midiToHz(note + 12);
                mix(
                    out, at(barStart + off), 0.25,
                    [=](double t) {
                        const double env =
                            std::min(1.0, t / 0.004) * std::exp(-t / 0.05) * std::min(1.0, (0.25 - t) / 0.02);
                        return 0.035 * env * (std::sin(twoPi * hz * t) + 0.2 * std::sin(twoPi * hz * 3.0 * t));
                    },
                    true);
            }
        }

        // Bass: root, a push into beat two, the fifth, the root again.
        const int root = roots[c];
        const double bassNotes[][3] = {{0.0, 1.3, 0}, {1.5, 0.4, 0}, {2.0, 0.9, 7}, {3.0, 0.9, 12}};
        for (const auto& b : bassNotes) {
            const double hz = midiToHz(root + b[2]);
            Envelope env{0.008, 0.2, 0.6, 0.08};
            const double hold = at(b[1]);
            mix(
                out, at(barStart + b[0]), env.length(hold),
                [=](double t) {
                    const double tone = std::sin(twoPi * hz * t) + 0.25 * std::sin(twoPi * hz * 2.0 * t);
                    return 0.28 * env.at(t, hold) * tone;
                },
                true);
        }
    }

    // Melody over the eight bars: start beat, length in beats, MIDI note.
    const double melody[][3] = {
        {0, 1, 76},  {1, 1, 79},    {2, 1, 81},      {3, 1, 79},                // C
        {4, 2, 74},  {6, 1, 71},    {7, 1, 74},                                 // G
        {8, 1, 72},  {9, 1, 76},    {10, 2, 81},                                // Am
        {12, 1, 81}, {13, 1, 79},   {14, 1, 77},     {15, 1, 76},               // F
        {16, 1, 76}, {17, 1, 79},   {18, 2, 84},                                // C
        {20, 1, 83}, {21, 1, 79},   {22, 2, 74},                                // G
        {24, 1, 81}, {25, 0.5, 79}, {25.5, 0.5, 76}, {26, 1, 72}, {27, 1, 76},  // Am
        {28, 3, 74},                                                            // F, leading back to E
    };
    for (const auto& m : melody) {
        const double hz = midiToHz(m[2]);
        Envelope env{0.015, 0.25, 0.55, 0.12};
        const double hold = at(m[1]) - 0.06;
        mix(
            out, at(m[0]), env.length(hold),
            [=](double t) {
                const double vibrato = 1.0 + 0.003 * std::sin(twoPi * 5.5 * t) * std::min(1.0, t / 0.3);
                const double p = twoPi * hz * vibrato * t;
                // A triangle-like voice built from odd harmonics keeps it round rather than buzzy.
                const double tone = std::sin(p) - std::sin(3.0 * p) / 9.0 + std::sin(5.0 * p) / 25.0;
                return 0.22 * env.at(t, hold) * tone;
            },
            true);
    }

    // Soft drums: kick on one and three, a brushed snare on two and four, light hats between.
    Noise noise(0xD12u);
    const int beats = bars * 4;
    for (int b = 0; b < beats; ++b) {
        if (b % 2 == 0) {
            mix(
                out, at(b), 0.3,
                [](double t) {
                    const double phase = twoPi * (45.0 * t + 65.0 * 0.04 * (1.0 - std::exp(-t / 0.04)));
                    const double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.09) * std::min(1.0, (0.3 - t) / 0.03);
                    return 0.35 * env * std::sin(phase);
                },
                true);
        } else {
            Buffer hit(static_cast<std::size_t>(toSamples(0.2)));
            double low = 0.0;
            for (std::size_t i = 0; i < hit.size(); ++i) {
                low += 0.35 * (noise.next() - low);
                hit[i] = low;
            }
            mix(
                out, at(b), 0.2,
                [hit](double t) {
                    const auto i = std::min(hit.size() - 1, static_cast<std::size_t>(t * sampleRate));
                    const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.05) * std::min(1.0, (0.2 - t) / 0.02);
                    return 0.12 * env * (hit[i] + 0.4 * std::sin(twoPi * 190.0 * t));
                },
                true);
        }
        Buffer hat(static_cast<std::size_t>(toSamples(0.06)));
        double previous = 0.0;
        for (double& s : hat) {
            const double n = noise.next();
            s = n - previous;  // a first difference: only the hiss remains
            previous = n;
        }
        mix(
            out, at(b + 0.5), 0.06,
            [hat](double t) {
                const auto i = std::min(hat.size() - 1, static_cast<std::size_t>(t * sampleRate));
                const double env = std::min(1.0, t / 0.001) * std::exp(-t / 0.012) * std::min(1.0, (0.06 - t) / 0.01);
                return 0.03 * env * hat[i];
            },
            true);
    }

    normalise(out, -3.0);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: verdax_synth OUTPUT_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::cerr << "verdax_synth: cannot create " << dir << ": " << error.message() << "\n";
        return 1;
    }

    const std::pair<const char*, Buffer (*)()> sounds[] = {
        {"button.wav", button},     {"pickup.wav", pickup},       {"point.wav", point},
        {"gameover.wav", gameover}, {"explosion.wav", explosion}, {"music.wav", music},
    };
    for (const auto& [name, make] : sounds) {
        if (!writeWav(dir / name, make())) {
            std::cerr << "verdax_synth: cannot write " << (dir / name) << "\n";
            return 1;
        }
    }
    return 0;
}
