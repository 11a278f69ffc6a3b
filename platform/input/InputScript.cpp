#include "platform/input/InputScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/SafeText.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr std::array<std::pair<const char*, Key>, 17> kKeys{{{"left", Key::left},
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
                                                             {"backspace", Key::backspace}}};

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

struct TooDeep {};

template <class Names>
std::string nameList(const Names& names) {
    std::string s;
    for (const auto& [name, value] : names) s += (s.empty() ? "" : ", ") + std::string(name);
    return s;
}

template <class Names>
auto named(const Names& names, const std::string& name) -> std::optional<typename Names::value_type::second_type> {
    for (const auto& [n, value] : names)
        if (name == n) return value;
    return std::nullopt;
}

class Checker {
public:
    Checker(const std::string& name, std::size_t index) : prefix_(name + ": event " + std::to_string(index) + ": ") {}
    [[noreturn]] void fail(const std::string& problem) const { throw InputScript::Error(prefix_ + problem); }

    double number(const Json& e, const char* field) const {
        if (!e.contains(field)) fail(std::string("missing field \"") + field + "\"");
        const Json& v = e.at(field);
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

/// The whole text as JSON, which must be a list; what nests too deep is refused before it costs a deep
/// recursion.
Json readList(const std::string& text, const std::string& name) {
    Json root;
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= kMaxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        root = Json::parse(text, limitDepth);
    } catch (const TooDeep&) {
        throw InputScript::Error(name + ": not an input script: lists or objects nested more than " +
                                 std::to_string(kMaxDepth) + " deep");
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
    if (hasFrame == hasTime)
        check.fail(hasFrame ? "give \"frame\" or \"time\", not both" : "missing field \"frame\" (or \"time\")");
    if (hasTime) {
        const double s = check.number(e, "time");
        if (s < 0.0) check.fail("\"time\" must not be negative (" + shown(e["time"]) + ")");
        ev.time = s;
        return;
    }
    const Json& f = e["frame"];
    if (!f.is_number_integer()) check.fail("\"frame\" must be a whole number, not " + shown(f));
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
    if (v < -1.0 || v > 1.0) check.fail("\"value\" must lie in -1...1, not " + shown(e["value"]));
    ev.value = static_cast<float>(v);
}

/// The fields of the event's type; the names it may carry are added to `allowed`.
void readFields(const Json& e, const Checker& check, const Vec2& area, Event& ev, std::vector<std::string>& allowed) {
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
    if (!e.is_object()) check.fail("an event is a JSON object, not " + shown(e));
    Event ev;
    std::string type;
    ev.type = readType(e, check, type);
    readWhen(e, check, ev);
    std::vector<std::string> allowed{"type", "frame", "time"};
    readFields(e, check, area, ev, allowed);
    for (const auto& [field, value] : e.items())
        if (std::find(allowed.begin(), allowed.end(), field) == allowed.end())
            check.fail(fmt::format("unknown field {} for a {} event", quoted(field, 40), type));
    return ev;
}

}  // namespace

std::optional<Key> InputScript::keyNamed(const std::string& name) { return named(kKeys, name); }

InputScript InputScript::load(const std::string& path, const Vec2& area) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(path + ": cannot read the input script (missing or unreadable)");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw Error(path + ": cannot read the input script");
    return parse(text.str(), path, area);
}

InputScript InputScript::parse(const std::string& text, const std::string& name, const Vec2& area) {
    const Json root = readList(text, name);
    InputScript script;
    script.area_ = area;
    for (std::size_t i = 0; i < root.size(); ++i) script.events_.push_back(readEvent(root[i], Checker(name, i), area));
    script.fed_.assign(script.events_.size(), false);
    return script;
}

int InputScript::feed(std::uint64_t frame, double seconds, const Vec2& area, bool pointer) {
    const Vec2 scale{area_.x > 0.0f ? area.x / area_.x : 1.0f, area_.y > 0.0f ? area.y / area_.y : 1.0f};
    int fed = 0;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        if (fed_[i]) continue;
        const Event& e = events_[i];
        // A small tolerance, so that "time": 0.5 falls on the frame that starts at 0.5 s despite rounding.
        const bool due = e.frame ? *e.frame <= frame : *e.time <= seconds + 1e-6;
        if (!due) continue;
        fed_[i] = true;
        ++next_;
        ++fed;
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
    return fed;
}

}  // namespace engine
