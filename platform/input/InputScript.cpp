/*
 * Reads a JSON list of timed input events, checks it strictly and plays it into Input as frames go
 * by. `load` reads the file under a size limit and hands the text to `parse`, which turns the
 * objects into events or throws an error that names the script and the faulty event's index.
 * `parse` also builds two index lists, one sorted by frame and one by time. At run time `feed`
 * asks takeDue for what has come due and passes it to `dispatch`; the two cursors move forward and
 * do not go back, so an event is played once.
 */
#include "platform/input/InputScript.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/SafeText.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Names as scripts write them, matched letter for letter. The size must equal the number of
// entries: a missing one would leave a null name, from which nameList would build a string. The
// order here is the order in error messages.
constexpr std::array<std::pair<const char*, Key>, 19> kKeys{{{"left", Key::left},
                                                             {"right", Key::right},
                                                             {"up", Key::up},
                                                             {"down", Key::down},
                                                             {"a", Key::a},
                                                             {"d", Key::d},
                                                             {"w", Key::w},
                                                             {"s", Key::s},
                                                             {"escape", Key::escape},
                                                             {"p", Key::p},
                                                             {"m", Key::m},
                                                             {"enter", Key::enter},
                                                             {"space", Key::space},
                                                             {"f1", Key::f1},
                                                             {"f11", Key::f11},
                                                             {"alt", Key::alt},
                                                             {"backspace", Key::backspace},
                                                             {"tab", Key::tab},
                                                             {"shift", Key::shift}}};

// SDL's names for the controller's buttons and axes, which players meet in mapping tools too.
constexpr std::array<std::pair<const char*, PadButton>, 10> kPadButtons{{{"a", PadButton::a},
                                                                         {"b", PadButton::b},
                                                                         {"x", PadButton::x},
                                                                         {"y", PadButton::y},
                                                                         {"back", PadButton::back},
                                                                         {"start", PadButton::start},
                                                                         {"dpup", PadButton::dpadUp},
                                                                         {"dpdown", PadButton::dpadDown},
                                                                         {"dpleft", PadButton::dpadLeft},
                                                                         {"dpright", PadButton::dpadRight}}};
constexpr std::array<std::pair<const char*, PadAxis>, 4> kPadAxes{
    {{"leftx", PadAxis::leftX}, {"lefty", PadAxis::leftY}, {"rightx", PadAxis::rightX}, {"righty", PadAxis::rightY}}};

// A new type needs an entry here, a case in readFields to read its fields and a case in `dispatch`
// to play it.
constexpr std::array<std::pair<const char*, InputScript::Event::Type>, 9> kTypes{
    {{"press", InputScript::Event::Type::press},
     {"move", InputScript::Event::Type::move},
     {"release", InputScript::Event::Type::release},
     {"keydown", InputScript::Event::Type::keydown},
     {"keyup", InputScript::Event::Type::keyup},
     {"wheel", InputScript::Event::Type::wheel},
     {"text", InputScript::Event::Type::text},
     {"padbutton", InputScript::Event::Type::padbutton},
     {"padaxis", InputScript::Event::Type::padaxis}}};

// Events are flat objects in one list: anything deeper is not a script, and is refused before it
// costs a deep recursion.
constexpr int kMaxDepth = 8;

/// A value as it may appear in a one-line message: scalars quoted and cut, containers only named.
std::string shown(const Json& v) {
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    if (v.is_string()) return quoted(v.get_ref<const std::string&>(), 40);
    const std::string text = v.dump();
    return text.size() <= 40 ? text : quoted(text, 40);
}

template <class Names>
std::string nameList(const Names& names) {
    std::string s;
    for (const auto& [name, value] : names) s += (s.empty() ? "" : ", ") + std::string(name);
    return s;
}

template <class Names>
auto named(const Names& names, const std::string& name) -> std::optional<typename Names::value_type::second_type> {
    // Compares the text, not the pointers, as `name` is a std::string. An unknown name gives
    // nullopt, so that the caller can word the message and list the names it would have taken.
    for (const auto& [n, value] : names)
        if (name == n) return value;
    return std::nullopt;
}

// Made for one event, so that its messages say where the fault is, such as `demo.json: event 3:
// missing field "x"`. Indices count from 0. `fail` throws and does not return, so code after a
// check can rely on what was checked.
class Checker {
public:
    Checker(const std::string& name, std::size_t index) : prefix_(name + ": event " + std::to_string(index) + ": ") {}
    [[noreturn]] void fail(const std::string& problem) const { throw InputScript::Error(prefix_ + problem); }

    double number(const Json& e, const char* field) const {
        // Asked before `at`, which would throw the JSON library's own exception, without the
        // script's name and the event's index.
        if (!e.contains(field)) fail(std::string("missing field \"") + field + "\"");
        const Json& v = e.at(field);
        // Whole numbers pass as well as fractions: is_number covers both.
        if (!v.is_number()) fail(std::string("\"") + field + "\" must be a number, not " + shown(v));
        const double d = v.get<double>();
        if (!std::isfinite(d)) fail(std::string("\"") + field + "\" must be a finite number");
        return d;
    }

    std::string textField(const Json& e, const char* field) const {
        if (!e.contains(field)) fail(std::string("missing field \"") + field + "\"");
        if (!e.at(field).is_string()) fail(std::string("\"") + field + "\" must be a text, not " + shown(e.at(field)));
        return e.at(field).get<std::string>();
    }

private:
    std::string prefix_;
};

using Event = InputScript::Event;

/// Whether lists and objects nest deeper than `limit` anywhere in `text`: one pass that steps over strings.
/// Text that is not JSON may be miscounted, but the parser refuses that anyway.
bool nestsDeeperThan(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // In `\"` the backslash sets `escaped`, so the quote does not end the string. In `\\"`
            // the second backslash clears it again, so the quote does.
            inString = escaped || c != '"';
            escaped = !escaped && c == '\\';
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 8 the eighth open bracket passes and the ninth is refused. A
            // well-formed script reaches 2: the list and an event in it.
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

/// The whole text as JSON, which must be a list. The depth is checked before parsing, so that a deep
/// nest costs no deep recursion; the parser runs without a callback, whose bookkeeping walks the whole
/// list at the end of every event and made long scripts cost the square of their length.
Json readList(const std::string& text, const std::string& name) {
    if (nestsDeeperThan(text, kMaxDepth))
        throw InputScript::Error(name + ": not an input script: lists or objects nested more than " +
                                 std::to_string(kMaxDepth) + " deep");
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        // Every fault of the JSON library (syntax, a number out of range, bad UTF-8) is the script's.
        throw InputScript::Error(name + ": not valid JSON: " + quoted(e.what(), 160));
    }
    if (!root.is_array())
        throw InputScript::Error(name + ": an input script is a JSON list of events, not " +
                                 std::string(root.type_name()));
    return root;
}

/// The event's type; `typeName` gets its name as written, for later messages.
Event::Type readType(const Json& e, const Checker& check, std::string& typeName) {
    // On a const object, operator[] with a missing key is undefined behaviour, so `contains` has
    // to come first, here and in the readers below.
    if (!e.contains("type")) check.fail("missing field \"type\"");
    if (!e["type"].is_string()) check.fail("\"type\" must be a text, not " + shown(e["type"]));
    typeName = e["type"].get<std::string>();
    const auto type = named(kTypes, typeName);
    if (!type) check.fail("unknown type " + quoted(typeName, 40) + " (expected " + nameList(kTypes) + ")");
    return *type;
}

/// When the event is due: either a whole "frame" or a "time" in seconds, neither below 0.
void readWhen(const Json& e, const Checker& check, Event& ev) {
    const bool hasFrame = e.contains("frame"), hasTime = e.contains("time");
    // Equal means both or neither was given, and the message tells which. Past this point exactly
    // one of `ev.frame` and `ev.time` gets set; `parse` relies on that when it sorts events into
    // its two lists and dereferences these fields.
    if (hasFrame == hasTime)
        check.fail(hasFrame ? "give \"frame\" or \"time\", not both" : "missing field \"frame\" (or \"time\")");
    if (hasTime) {
        const double s = check.number(e, "time");
        if (s < 0.0) check.fail("\"time\" must not be negative (" + shown(e["time"]) + ")");
        ev.time = s;
        return;
    }
    const Json& f = e["frame"];
    // Goes by how the number is written: 3 passes, while 3.0 is a fraction to the JSON library and
    // is refused.
    if (!f.is_number_integer()) check.fail("\"frame\" must be a whole number, not " + shown(f));
    // The library keeps whole numbers without a minus sign as unsigned, so frames beyond the
    // signed range are read intact. What is left was written with a minus sign and is tested for
    // being below 0.
    if (f.is_number_unsigned()) {
        ev.frame = f.get<std::uint64_t>();
        return;
    }
    if (f.get<std::int64_t>() < 0) check.fail("\"frame\" must not be negative (" + shown(f) + ")");
    ev.frame = static_cast<std::uint64_t>(f.get<std::int64_t>());
}

/// A pointer event's "x" and "y", inside the game area.
Vec2 readPoint(const Json& e, const Checker& check, const Vec2& area) {
    const double x = check.number(e, "x"), y = check.number(e, "y");
    // The edges belong to the area: with a width of 1280, x = 1280 passes and 1280.5 does not. The
    // test runs on the doubles, before they are narrowed to float.
    if (x < 0.0 || x > area.x || y < 0.0 || y > area.y) {
        std::ostringstream m;
        m << "point (" << x << ", " << y << ") is outside the game area (0..." << area.x << ", 0..." << area.y << ")";
        check.fail(m.str());
    }
    return Vec2{static_cast<float>(x), static_cast<float>(y)};
}

Key readKey(const Json& e, const Checker& check) {
    if (!e.contains("key")) check.fail("missing field \"key\"");
    if (!e["key"].is_string()) check.fail("\"key\" must be a text, not " + shown(e["key"]));
    const auto key = named(kKeys, e["key"].get<std::string>());
    if (!key)
        check.fail("unknown key " + quoted(e["key"].get<std::string>(), 40) + " (expected " + nameList(kKeys) + ")");
    return *key;
}

void readPadButton(const Json& e, const Checker& check, Event& ev) {
    const std::string name = check.textField(e, "button");
    const auto button = named(kPadButtons, name);
    if (!button) check.fail("unknown button " + quoted(name, 40) + " (expected " + nameList(kPadButtons) + ")");
    ev.button = *button;
    // One type serves both directions, unlike keydown and keyup, so the direction has to be given
    // and has no default.
    if (!e.contains("pressed")) check.fail("missing field \"pressed\"");
    if (!e["pressed"].is_boolean()) check.fail("\"pressed\" must be true or false, not " + shown(e["pressed"]));
    ev.pressed = e["pressed"].get<bool>();
}

void readPadAxis(const Json& e, const Checker& check, Event& ev) {
    const std::string name = check.textField(e, "axis");
    const auto axis = named(kPadAxes, name);
    if (!axis) check.fail("unknown axis " + quoted(name, 40) + " (expected " + nameList(kPadAxes) + ")");
    ev.axis = *axis;
    const double v = check.number(e, "value");
    // Refused here, although Input would clamp it: a script with 1.5 gets an error and does not
    // quietly play as 1.
    if (v < -1.0 || v > 1.0) check.fail("\"value\" must lie in -1...1, not " + shown(e["value"]));
    ev.value = static_cast<float>(v);
}

/// The fields of the event's type; the names it may carry are added to `allowed`.
void readFields(const Json& e, const Checker& check, const Vec2& area, Event& ev, std::vector<std::string>& allowed) {
    // Each case reads its fields and adds their names to `allowed`. A field that is read but not
    // added would make readEvent refuse every event that carries it.
    switch (ev.type) {
        case Event::Type::press:
        case Event::Type::move:
        case Event::Type::release:
            ev.position = readPoint(e, check, area);
            allowed.insert(allowed.end(), {"x", "y"});
            break;
        case Event::Type::keydown:
        case Event::Type::keyup:
            ev.key = readKey(e, check);
            allowed.push_back("key");
            break;
        case Event::Type::wheel:
            // Fractions and negative steps are accepted; there is no range to keep to.
            ev.steps = static_cast<float>(check.number(e, "steps"));
            allowed.push_back("steps");
            break;
        case Event::Type::text:
            ev.text = check.textField(e, "text");
            allowed.push_back("text");
            break;
        case Event::Type::padbutton:
            readPadButton(e, check, ev);
            allowed.insert(allowed.end(), {"button", "pressed"});
            break;
        case Event::Type::padaxis:
            readPadAxis(e, check, ev);
            allowed.insert(allowed.end(), {"axis", "value"});
            break;
    }
}

/// One event of the list, checked in the order a reader meets its faults: what it is, when, its fields,
/// then anything it should not carry.
Event readEvent(const Json& e, const Checker& check, const Vec2& area) {
    // Comes first for the sake of the message: `contains` is false for anything but an object, so
    // a bare number would otherwise be reported as missing its type.
    if (!e.is_object()) check.fail("an event is a JSON object, not " + shown(e));
    Event ev;
    std::string type;
    ev.type = readType(e, check, type);
    readWhen(e, check, ev);
    // Both timing names can be listed, as readWhen has already refused an event that has the two
    // together.
    std::vector<std::string> allowed{"type", "frame", "time"};
    readFields(e, check, area, ev, allowed);
    // A wheel event that also has a "key" stops here, so a stray or misspelt field is reported and
    // not passed over.
    for (const auto& [field, value] : e.items())
        if (std::find(allowed.begin(), allowed.end(), field) == allowed.end())
            check.fail(fmt::format("unknown field {} for a {} event", quoted(field, 40), type));
    return ev;
}

InputScript::Error tooLarge(const std::string& name, const std::string& size) {
    // Shifting by 20 bits turns bytes into whole MiB. `size` is text because readScriptFile may
    // give up before it knows the full length.
    return InputScript::Error(fmt::format("{}: an input script may hold at most {} MiB, this one has {}", name,
                                          InputScript::kMaxBytes >> 20, size));
}

/// Closes a descriptor on every way out.
struct OpenFile {
    // A failed open gives -1, which the destructor skips; 0 is a valid descriptor. Keep it as a
    // single local: a copy would close the same descriptor a second time.
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

/// The text of the file at `path`, refused unless it is a regular file. It is opened without waiting, as a
/// pipe with no writer would otherwise hold the game before its first frame, and read no further than one
/// byte past the limit, as a file in /proc tells no size.
std::string readScriptFile(const std::string& path) {
    const auto failure = [&](const std::string& problem) { return InputScript::Error(path + ": " + problem); };
    OpenFile file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat info {};
    // fstat asks about the opened descriptor and not the path, so the file that is checked is the
    // one that is read, even if the path is replaced in between. It is skipped when the open
    // failed, which keeps that call's errno for the message.
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0)
        throw failure(fmt::format("cannot read the input script: {}", std::strerror(errno)));
    // Opening a folder for reading succeeds, so it has to be told apart here; the next check would
    // otherwise call it a device, a pipe or a socket.
    if (S_ISDIR(info.st_mode)) throw failure("is a folder, not an input script");
    if (!S_ISREG(info.st_mode))
        throw failure("is not a regular file (a device, a pipe or a socket): an input script is a file");
    // Refuses a large file before reading it. The loop below counts again, as a file may report
    // size 0 or grow while it is read.
    if (static_cast<std::uintmax_t>(info.st_size) > InputScript::kMaxBytes)
        throw tooLarge(path, fmt::format("{} bytes", info.st_size));
    std::string text;
    std::array<char, 1 << 16> buffer{};
    // The size is tested between reads, so the text can pass the limit by up to one buffer of 64
    // KiB before the check after the loop refuses it. A text of exactly the limit is accepted.
    while (text.size() <= InputScript::kMaxBytes) {
        const ssize_t got = ::read(file.fd, buffer.data(), buffer.size());
        // A signal broke into the read before any data came: this is no fault of the file, and the
        // read is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw failure(fmt::format("cannot read the input script: {}", std::strerror(errno)));
        if (got == 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    if (text.size() > InputScript::kMaxBytes) throw tooLarge(path, "more than that");
    return text;
}

}  // namespace

std::optional<Key> InputScript::keyNamed(const std::string& name) { return named(kKeys, name); }

InputScript InputScript::load(const std::string& path, const Vec2& area) {
    // The path doubles as the script's name in error messages.
    return parse(readScriptFile(path), path, area);
}

std::string InputScript::eventKinds() {
    std::string kinds;
    for (const auto& [name, type] : kTypes) kinds += (kinds.empty() ? "" : ", ") + std::string(name);
    return kinds;
}

InputScript InputScript::parse(const std::string& text, const std::string& name, const Vec2& area) {
    // Checked here as well as in readScriptFile, since `parse` takes text from any caller.
    if (text.size() > kMaxBytes) throw tooLarge(name, fmt::format("{} bytes", text.size()));
    const Json root = readList(text, name);
    InputScript script;
    script.area_ = area;
    script.events_.reserve(root.size());
    // The first faulty event throws and ends the parse, so a script is taken whole or not at all.
    for (std::size_t i = 0; i < root.size(); ++i) script.events_.push_back(readEvent(root[i], Checker(name, i), area));
    // The events stay in script order and just their indices are sorted. Frames 5, 2, 5 give the
    // list 1, 0, 2: the stable sort keeps events of the same frame in the order they were written.
    for (std::size_t i = 0; i < script.events_.size(); ++i)
        (script.events_[i].frame ? script.byFrame_ : script.byTime_).push_back(i);
    const auto& events = script.events_;
    std::stable_sort(script.byFrame_.begin(), script.byFrame_.end(),
                     [&](std::size_t a, std::size_t b) { return *events[a].frame < *events[b].frame; });
    std::stable_sort(script.byTime_.begin(), script.byTime_.end(),
                     [&](std::size_t a, std::size_t b) { return *events[a].time < *events[b].time; });
    return script;
}

std::vector<std::size_t> InputScript::takeDue(std::uint64_t frame, double seconds) {
    std::vector<std::size_t> due;
    // Takes everything up to `frame`, not just that frame: going from frame 3 straight to 7 hands
    // out the events of 4 to 7 together. A later call with a smaller frame gets nothing back.
    for (; nextFrame_ < byFrame_.size() && *events_[byFrame_[nextFrame_]].frame <= frame; ++nextFrame_)
        due.push_back(byFrame_[nextFrame_]);
    // A small tolerance, so that "time": 0.5 falls on the frame that starts at 0.5 s despite rounding.
    for (; nextTime_ < byTime_.size() && *events_[byTime_[nextTime_]].time <= seconds + 1e-6; ++nextTime_)
        due.push_back(byTime_[nextTime_]);
    // Merges the two lists by place in the script: with a "time" event at index 0 and a "frame"
    // event at index 1 both due, index 0 goes first. This holds inside one list too: if frame 7 is
    // written before frame 4 and both come due in one call, 7 is played first.
    std::sort(due.begin(), due.end());
    return due;
}

int InputScript::feed(std::uint64_t frame, double seconds, const Vec2& area, bool pointer) {
    // Fits points to the present game area: x = 640 in a script made for a width of 1280 lands at
    // 960 when the area is 1920 wide. A script area of 0 gives a factor of 1, to avoid dividing by
    // zero.
    const Vec2 scale{area_.x > 0.0f ? area.x / area_.x : 1.0f, area_.y > 0.0f ? area.y / area_.y : 1.0f};
    const std::vector<std::size_t> due = takeDue(frame, seconds);
    for (const std::size_t i : due) dispatch(events_[i], scale, pointer);
    // Counts the events taken from both lists. Pointer events held back by `pointer` being false
    // count too, as they are used up all the same.
    next_ += due.size();
    return static_cast<int>(due.size());
}

void InputScript::dispatch(const Event& e, const Vec2& scale, bool pointer) const {
    // Goes through Input's backend calls, so a tap hears script events like any others, and while
    // Input is muted they change nothing though they are used up.
    switch (e.type) {
        case Event::Type::press:
            if (pointer) Input::pointerDown(e.position * scale);
            break;
        case Event::Type::move:
            if (pointer) Input::pointerMove(e.position * scale);
            break;
        case Event::Type::release:
            if (pointer) Input::pointerUp(e.position * scale);
            break;
        case Event::Type::keydown:
            // Two keydown events for one key without a keyup between them make a single press, as
            // Input still has the key held.
            Input::keyDown(e.key);
            break;
        case Event::Type::keyup:
            Input::keyUp(e.key);
            break;
        case Event::Type::wheel:
            Input::wheel(e.steps);
            break;
        case Event::Type::text:
            Input::type(e.text);
            break;
        case Event::Type::padbutton:
            if (e.pressed)
                Input::padButtonDown(e.button);
            else
                Input::padButtonUp(e.button);
            break;
        case Event::Type::padaxis:
            Input::padAxisMotion(e.axis, e.value);
            break;
    }
}

}  // namespace engine
