#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class AndroidJavaObject;
/// A value handed across the bridge: a text or an object.
using JavaValue = std::variant<std::string, std::shared_ptr<AndroidJavaObject>>;

/// The bridge to the operating system's Android classes, as a desktop stand-in: the few classes the game
/// uses ("android.content.Intent", "android.net.Uri" and the game's activity) behave like their Android
/// namesakes, and every call is recorded.
class AndroidJavaObject {
public:
    AndroidJavaObject(std::string className, const std::vector<JavaValue>& args = {});
    const std::string& className() const { return className_; }

    /// Calls an instance method; the result is an object or nothing.
    std::shared_ptr<AndroidJavaObject> call(const std::string& method, const std::vector<JavaValue>& args = {});

    // What an intent or a URI holds (read by the desktop share sheet and by tests).
    std::string action;
    std::string type;
    std::map<std::string, JavaValue> extras;
    std::string uri;                            ///< a parsed "android.net.Uri"
    std::shared_ptr<AndroidJavaObject> target;  ///< the intent a chooser wraps
    std::string title;                          ///< the chooser's title

private:
    std::string className_;
};

/// A class reached through the bridge: its static fields and methods.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className);
    /// A static text constant, such as the intent's "ACTION_SEND".
    std::string getStatic(const std::string& field) const;
    /// A static object field, such as the activity's "currentActivity".
    std::shared_ptr<AndroidJavaObject> getStaticObject(const std::string& field) const;
    std::shared_ptr<AndroidJavaObject> callStatic(const std::string& method,
                                                  const std::vector<JavaValue>& args = {}) const;

private:
    std::string className_;
};

/// The recorder behind the bridge, and where a started activity goes on the desktop.
class AndroidBridge {
public:
    /// The class that holds the game's current activity.
    static constexpr const char* kActivityClass = "com.verdax.skies.GameActivity";
    static std::vector<std::string> calls();
    /// The last activity started on the current activity ("startActivity"), or nullptr.
    static std::shared_ptr<AndroidJavaObject> lastStarted();
    /// What the desktop does with a started activity; without a handler a share goes to the ShareSheet.
    static void setActivityHandler(std::function<void(const AndroidJavaObject& intent)> handler);

private:
    friend class AndroidJavaObject;
    friend class AndroidJavaClass;
    static void record(const std::string& call);
    static void started(const std::shared_ptr<AndroidJavaObject>& intent);
};

/// A text or object as it reads in the recorder.
std::string describe(const JavaValue& value);

}  // namespace engine

namespace engine {
/// "file://" followed by the path with every byte outside the unreserved set and "/" percent-encoded.
std::string fileUri(const std::string& path);
/// The path of a "file://" address, percent-decoded; empty when it is not one.
std::string pathOfFileUri(const std::string& uri);
}  // namespace engine
