#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace engine {

/// A recorded session of input: a JSON list of events, each due at a frame (0 is the first frame) or at a
/// time (unscaled seconds since the start), e.g.
///   [{"frame": 10, "type": "press", "x": 270, "y": 200},
///    {"frame": 40, "type": "release", "x": 300, "y": 200},
///    {"time": 1.5, "type": "keydown", "key": "escape"}]
/// Pointer events ("press", "move", "release") take "x" and "y" in pixels of the game area, origin
/// bottom-left; key events ("keydown", "keyup") a "key"; "wheel" takes "steps"; "text" a "text" typed;
/// "padbutton" a controller "button" and "pressed" (true or false); "padaxis" an "axis" and its "value".
class InputScript {
public:
    /// A script that cannot be used; the message names the file and the problem on one line.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    struct Event {
        enum class Type { press, move, release, keydown, keyup, wheel, text, padbutton, padaxis };
        Type type = Type::press;
        std::optional<std::uint64_t> frame;
        std::optional<double> time;
        Vec2 position{0.0f};
        Key key = Key::count;
        float steps = 0.0f;
        std::string text;
        PadButton button = PadButton::count;
        bool pressed = false;
        PadAxis axis = PadAxis::count;
        float value = 0.0f;
    };

    /// The largest script taken, in bytes: a run of an hour and a half with a pointer move every frame
    /// fits, and reading it stays well under a second and a few hundred megabytes.
    static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;

    /// Reads and checks a script file against a game area of `area` pixels; throws Error. Only a regular
    /// file of at most kMaxBytes is read: a pipe, a device or a folder is refused before it is waited on.
    static InputScript load(const std::string& path, const Vec2& area);
    /// Checks a script given as text; `name` stands for the file in messages. Time and memory grow in
    /// step with the text.
    static InputScript parse(const std::string& text, const std::string& name, const Vec2& area);

    /// Feeds Input with every event due at frame `frame` that starts at `seconds` of unscaled time, with
    /// positions scaled from the area the script was checked against to the game area now (a resized or
    /// HiDPI window). Returns how many were fed. Without `pointer` the pointer events are passed over (the
    /// autopilot holds the pointer).
    int feed(std::uint64_t frame, double seconds, const Vec2& area, bool pointer = true);
    int feed(std::uint64_t frame, double seconds) { return feed(frame, seconds, area_); }
    /// The game area the script was checked against.
    Vec2 area() const { return area_; }
    bool finished() const { return next_ >= events_.size(); }
    const std::vector<Event>& events() const { return events_; }

    /// The key of a script name ("left", "escape", ...), or nothing.
    static std::optional<Key> keyNamed(const std::string& name);
    /// Every event kind a script may name, in the order the help lists them: "press, move, ...".
    static std::string eventKinds();

private:
    /// The events due by now, in the script's order, taken off the two queues.
    std::vector<std::size_t> takeDue(std::uint64_t frame, double seconds);
    void dispatch(const Event& e, const Vec2& scale, bool pointer) const;

    std::vector<Event> events_;
    // Indices of the events due at a frame, in order of frame, and of those due at a time, in order of
    // time (ties in the script's order): a frame looks only at the heads of the two, not the whole script.
    std::vector<std::size_t> byFrame_;
    std::vector<std::size_t> byTime_;
    std::size_t nextFrame_ = 0;
    std::size_t nextTime_ = 0;
    Vec2 area_{0.0f};
    std::size_t next_ = 0;
};

}  // namespace engine
