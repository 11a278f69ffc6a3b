#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Component;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { none, seconds, unscaledSeconds, nextFrame, endOfFrame, routine };
    Kind kind = Kind::none;
    double until = 0.0;         ///< clock value (scaled or unscaled) at which a timed wait ends
    std::uint64_t frame = 0;    ///< frame in which the wait began, or the frame whose end is awaited
    std::uint64_t awaited = 0;  ///< id of the awaited routine
};

/// A timed routine: a C++20 coroutine that a component starts with `startRoutine`.
/// Not started until then; it owns its frame until it is handed to the scheduler.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

/// A started routine, for stopping it or waiting for it.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool running() const;
    bool await_ready() const noexcept { return !running(); }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::routine, 0.0, 0, id};
    }
    void await_resume() const noexcept {}
};

/// Waits this many seconds of scaled game time (a wait of 0 ends in the next frame).
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits this many seconds of unscaled time: goes on while the game is paused.
struct WaitUnscaledSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until the routines' turn in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until the end of the current frame (after drawing); from inside the end of a frame, the next one's.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
