#pragma once
// A recorded run: what it needs to play again the same way, and its compact file form.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"

/// A recorded run: how it started (the random generator's state, the ads' answers, the game area, the
/// difficulty and the plane, the stored values it reads), then every frame's length with the input events
/// and outside happenings of that frame, and how it ended. The file is small and binary: a header, the
/// frames, and a checksum of everything before it; `parse` checks every count and value and throws Error.
struct Recording {
    /// A file that cannot be played; the message names the file and the problem on one line.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /// What happened in a frame beside the input: the window lost the focus (the game pauses).
    enum class Happening : std::uint8_t { focusLost };
    struct Event {
        bool input = true;         ///< an input event, else a happening
        engine::InputEvent event;  ///< pointer positions in pixels of `area`
        Happening happening = Happening::focusLost;
    };
    struct Frame {
        float seconds = 0.0f;  ///< the frame's length as the backend measured it
        std::vector<Event> events;
    };
    /// How the recorded run ended, for a replay to compare itself with.
    struct Outcome {
        std::int64_t frames = 0;
        std::int64_t score = 0;
        std::int64_t deathFrame = -1;  ///< the frame the plane was last lost in, -1 if never
        float timerSeconds = 0.0f;
    };

    std::string gameVersion;   ///< a recording plays only in the version that made it
    std::uint32_t seed = 0;    ///< the seed the generator had at the start, for the log
    std::string randomState;   ///< the generator's whole state, as its text form
    std::uint8_t adsMode = 0;  ///< engine::AdsMode
    bool adsEverywhere = false;
    /// The computer played: its choices follow from the run's state, so a replay lets it play again, and
    /// its own events are not kept.
    bool autopilot = false;
    float areaWidth = 540.0f;  ///< the game area in pixels at the start
    float areaHeight = 960.0f;
    std::int32_t difficulty = 0;  ///< the difficulty the store names at the start (Difficulty::Level)
    std::string plane;            ///< the plane flown at the start
    std::vector<std::pair<std::string, engine::PrefsStore::Value>> store;  ///< every stored value at the start
    std::vector<Frame> frames;
    Outcome outcome;
    /// The frame the recorded run began in: a run's recording holds the session from its first frame, which
    /// the run needs to repeat, and a watcher skips to here. 0 for a whole session.
    std::int64_t runStartFrame = 0;

    static constexpr std::uint16_t kFormat = 1;
    /// The largest file read: an hour's run in a window with the pointer moving every frame is a few MiB.
    static constexpr std::size_t kMaxBytes = std::size_t{32} << 20;

    /// Frames in their file form, added one at a time: how a session is kept while it is played, a byte or
    /// so a frame.
    class FrameStream {
    public:
        void add(const Frame& frame);
        std::size_t count() const { return count_; }
        const std::string& bytes() const { return bytes_; }

    private:
        std::string bytes_;
        std::size_t count_ = 0;
        float last_ = -1.0f;  ///< the length of the frame before
    };

    std::string serialize() const;
    /// The file with these frames in place of `frames`.
    std::string serialize(const FrameStream& stream) const;
    /// The checksum a file closes with, of all its bytes before it (FNV-1a, 32 bits, little-endian).
    static std::uint32_t checksum(const std::string& bytes, std::size_t end);
    /// Checks and reads a recording; `name` stands for the file in messages. Throws Error.
    static Recording parse(const std::string& bytes, const std::string& name);
    /// Reads a regular file of at most kMaxBytes; throws Error.
    static Recording load(const std::string& path);
    /// Writes beside `path` and renames into place, so that a file there is always whole; the reason on
    /// one line, or empty.
    std::string save(const std::string& path) const { return saveBytes(serialize(), path); }
    static std::string saveBytes(const std::string& bytes, const std::string& path);
};
