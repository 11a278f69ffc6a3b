/*
 * Imitates a few Android Java classes by matching class and member names as text, and keeps a
 * readable list of the calls in the current context. Intent calls fill the fields of an
 * AndroidJavaObject; starting that object on the activity passes it to AndroidBridge::started,
 * which remembers it and hands it to a handler or the ShareSheet. Names outside the supported set
 * are recorded, logged as a warning and answered with an empty text or null. Two helpers at the
 * end convert between paths and percent-encoded file addresses.
 */
#include "platform/services/AndroidBridge.h"

#include <fmt/format.h>

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/services/ShareSheet.h"

namespace engine {
namespace {

struct State {
    std::vector<std::string> calls;
    std::shared_ptr<AndroidJavaObject> lastStarted;
    std::function<void(const AndroidJavaObject&)> handler;
};

State& state() { return Context::current().part<State>(); }

// A constant absent from this table makes getStatic warn and return an empty text.
const std::map<std::string, std::string>& intentConstants() {
    static const std::map<std::string, std::string> c{
        {"ACTION_SEND", "android.intent.action.SEND"},
        {"EXTRA_STREAM", "android.intent.extra.STREAM"},
        {"EXTRA_TEXT", "android.intent.extra.TEXT"},
        {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
    };
    return c;
}

// A missing argument and one that holds an object both give an empty text, so callers need not
// check the list first.
std::string text(const std::vector<JavaValue>& args, std::size_t i) {
    if (i < args.size())
        if (const auto* s = std::get_if<std::string>(&args[i])) return *s;
    return {};
}

// Gives null both for a missing argument and for one that holds a text.
std::shared_ptr<AndroidJavaObject> object(const std::vector<JavaValue>& args, std::size_t i) {
    if (i < args.size())
        if (const auto* o = std::get_if<std::shared_ptr<AndroidJavaObject>>(&args[i])) return *o;
    return nullptr;
}

// The separator depends on `out` being non-empty. An empty text still counts, because describe()
// turns it into two quote marks: an empty text and a null object read as "", null.
std::string joined(const std::vector<JavaValue>& args) {
    std::string out;
    for (const auto& a : args) out += (out.empty() ? "" : ", ") + describe(a);
    return out;
}

}  // namespace

std::string describe(const JavaValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return "\"" + *s + "\"";
    // The variant has just two alternatives, so whatever is not a text must be an object. With a
    // third one added, this std::get would throw for it.
    const auto& o = std::get<std::shared_ptr<AndroidJavaObject>>(value);
    if (!o) return "null";
    if (o->className() == "android.net.Uri") return "Uri(" + o->uri + ")";
    return o->className();
}

AndroidJavaObject::AndroidJavaObject(std::string className, const std::vector<JavaValue>& args)
    : className_(std::move(className)) {
    // Reads the member, since the parameter has already been moved from. The arguments go into the
    // record only and are not stored in the object.
    AndroidBridge::record(fmt::format("new {}({})", className_, joined(args)));
}

std::shared_ptr<AndroidJavaObject> AndroidJavaObject::call(const std::string& method,
                                                           const std::vector<JavaValue>& args) {
    // Recorded before the names are matched, so unsupported calls appear in the list too.
    AndroidBridge::record(fmt::format("{}.{}({})", className_, method, joined(args)));
    if (className_ == "android.content.Intent") {
        // The setters answer null rather than the intent, so calls cannot be chained on the
        // result. putExtra needs exactly two arguments, otherwise it ends in the warning; it keeps
        // an object value as an object, and a repeated key replaces the earlier value.
        if (method == "setAction")
            action = text(args, 0);
        else if (method == "setType")
            type = text(args, 0);
        else if (method == "putExtra" && args.size() == 2)
            extras[text(args, 0)] = args[1];
        else
            Log::warning("android bridge: Intent." + method + " is not part of the desktop stand-in");
        return nullptr;
    }
    // An argument that is missing or not an object reaches started() as null.
    if (className_ == AndroidBridge::kActivityClass && method == "startActivity") {
        AndroidBridge::started(object(args, 0));
        return nullptr;
    }
    Log::warning("android bridge: " + className_ + "." + method + " is not part of the desktop stand-in");
    return nullptr;
}

AndroidJavaClass::AndroidJavaClass(std::string className) : className_(std::move(className)) {}

std::string AndroidJavaClass::getStatic(const std::string& field) const {
    AndroidBridge::record(fmt::format("{}.{}", className_, field));
    if (className_ == "android.content.Intent") {
        auto it = intentConstants().find(field);
        if (it != intentConstants().end()) return it->second;
    }
    Log::warning("android bridge: " + className_ + "." + field + " is not part of the desktop stand-in");
    return {};
}

std::shared_ptr<AndroidJavaObject> AndroidJavaClass::getStaticObject(const std::string& field) const {
    // Each request builds a new object, so activities compare equal by class name and not by
    // pointer. The constructor makes the record entry here, which therefore reads as "new" and the
    // class name instead of the field.
    if (className_ == AndroidBridge::kActivityClass && field == "currentActivity")
        return std::make_shared<AndroidJavaObject>(className_);
    AndroidBridge::record(fmt::format("{}.{}", className_, field));
    Log::warning("android bridge: " + className_ + "." + field + " is not part of the desktop stand-in");
    return nullptr;
}

std::shared_ptr<AndroidJavaObject> AndroidJavaClass::callStatic(const std::string& method,
                                                                const std::vector<JavaValue>& args) const {
    AndroidBridge::record(fmt::format("{}.{}({})", className_, method, joined(args)));
    if (className_ == "android.net.Uri" && method == "parse") {
        // Constructing the result adds a second entry, so one parse is listed as the parse call
        // followed by "new android.net.Uri()". The address is stored as given, without a check of
        // its form.
        auto uri = std::make_shared<AndroidJavaObject>("android.net.Uri");
        uri->uri = text(args, 0);
        return uri;
    }
    if (className_ == "android.content.Intent" && method == "createChooser") {
        // The chooser is an intent of its own that points to the wrapped one, so the shared
        // content has to be read through `target`.
        auto chooser = std::make_shared<AndroidJavaObject>("android.content.Intent");
        chooser->action = "android.intent.action.CHOOSER";
        chooser->target = object(args, 0);
        chooser->title = text(args, 1);
        return chooser;
    }
    Log::warning("android bridge: " + className_ + "." + method + " is not part of the desktop stand-in");
    return nullptr;
}

std::vector<std::string> AndroidBridge::calls() { return state().calls; }
std::shared_ptr<AndroidJavaObject> AndroidBridge::lastStarted() { return state().lastStarted; }

void AndroidBridge::setActivityHandler(std::function<void(const AndroidJavaObject&)> handler) {
    // An empty function removes the handler and sends started activities to the ShareSheet again.
    state().handler = std::move(handler);
}

void AndroidBridge::record(const std::string& call) { state().calls.push_back(call); }

void AndroidBridge::started(const std::shared_ptr<AndroidJavaObject>& intent) {
    // Stored before the null check, so starting null also clears the previously remembered
    // activity.
    state().lastStarted = intent;
    if (!intent) return;
    // A handler replaces the ShareSheet entirely; the two never both receive the same intent.
    if (state().handler)
        state().handler(*intent);
    else
        ShareSheet::present(*intent);
}

}  // namespace engine

namespace engine {

std::string fileUri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    // The unsigned type keeps bytes from 0x80 up positive, so both digit lookups below stay within
    // 0 to 15.
    for (unsigned char c : path) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' || c == '/';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            // A space is 0x20, giving digits 2 and 0, so "a b" becomes "a%20b". A percent sign
            // becomes "%25", which lets pathOfFileUri restore the exact path.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string pathOfFileUri(const std::string& uri) {
    const std::string prefix = "file://";
    // An address shorter than the prefix also compares as different and gives an empty path.
    if (uri.compare(0, prefix.size(), prefix) != 0) return {};
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = prefix.size(); i < uri.size(); ++i) {
        // Decodes only when two hex digits follow; otherwise the percent sign is copied as it
        // stands, so "100%" survives unchanged.
        if (uri[i] == '%' && i + 2 < uri.size() && value(uri[i + 1]) >= 0 && value(uri[i + 2]) >= 0) {
            // For "%41" this is 4 * 16 + 1 = 65, the letter A. The result is not decoded again, so
            // "%2520" gives "%20".
            out += static_cast<char>(value(uri[i + 1]) * 16 + value(uri[i + 2]));
            i += 2;
        } else {
            out += uri[i];
        }
    }
    return out;
}

}  // namespace engine
