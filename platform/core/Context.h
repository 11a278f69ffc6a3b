#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"

namespace engine {

class Scene;

/// Everything the engine keeps for one run of the program: the frame clock, the random generator, the
/// handle registry, the scene in play, the window's focus losses, and the state of the engine's services
/// (input, screen, store, the desktop stand-ins), which each service keeps here as a part of its own.
/// The app owns one for the whole program and hands it to the scene; each test makes a fresh one, so a
/// test starts from nothing by making one object. The newest live context is the current one.
class Context {
public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    /// The newest live context; using the engine with none alive is a fault of the program.
    static Context& current() { return current_ ? *current_ : missing(); }
    static bool exists() { return current_ != nullptr; }
    /// Whether a live context other than the current one holds this handle: a reference carried out of
    /// the context that made it, which the current one reads as absent.
    static bool heldElsewhere(Handle handle);

    Registry& registry() { return registry_; }
    Clock& clock() { return clock_; }
    RandomGenerator& random() { return random_; }
    /// The scene whose frame runs now (the newest one made on this context), or nullptr.
    Scene* scene() const { return scene_; }
    void setScene(Scene* scene) { scene_ = scene; }

    /// A service's own state in this context: made on first use, gone with the context (the last made
    /// goes first, so a part may lean on one made before it).
    template <class T>
    T& part();

    /// Process-wide values of the game (counts, queues) that must start over with every new context, as
    /// they do with every launch of the program. Register once, at static initialisation.
    struct StartOver {
        explicit StartOver(std::function<void()> reset);
    };

    /// Focus losses of the window since the context was made (the game pauses a run on each).
    std::uint64_t focusLosses = 0;

private:
    [[noreturn]] static Context& missing();
    template <class T>
    static std::size_t partIndex();
    static std::size_t nextPartIndex();
    static std::vector<std::function<void()>>& startOvers();

    struct PartSlot {
        std::shared_ptr<void> state;
    };

    static Context* current_;
    Context* previous_ = nullptr;
    Registry registry_;
    Clock clock_;
    RandomGenerator random_;
    Scene* scene_ = nullptr;
    std::vector<PartSlot> parts_;
    std::vector<std::size_t> partOrder_;  ///< indices in the order the parts were made
};

template <class T>
std::size_t Context::partIndex() {
    static const std::size_t index = nextPartIndex();
    return index;
}

template <class T>
T& Context::part() {
    const std::size_t i = partIndex<T>();
    if (i >= parts_.size()) parts_.resize(i + 1);
    if (!parts_[i].state) {
        parts_[i].state = std::make_shared<T>();
        partOrder_.push_back(i);
    }
    return *static_cast<T*>(parts_[i].state.get());
}

}  // namespace engine
