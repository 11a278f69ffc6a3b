// A check for faults of the program itself, live in the debug and sanitizer builds and gone in release.
#pragma once

namespace engine {

/// Prints "file:line: assertion failed: condition: message" to stderr and aborts.
[[noreturn]] void assertFailed(const char* file, int line, const char* condition, const char* message);

}  // namespace engine

/// Stops the program where a fault of the program shows (an object used after it is gone, a service used
/// before it is ready). Bad data and a hostile environment are never asserted: they get a clear error and
/// the game goes on. Built with VERDAX_ASSERTS=1 (debug and sanitizer builds); elsewhere the condition is
/// not evaluated, so it must have no effect the program relies on.
#if VERDAX_ASSERTS
#define VERDAX_ASSERT(cond, message) \
    ((cond) ? static_cast<void>(0) : ::engine::assertFailed(__FILE__, __LINE__, #cond, message))
#else
// Named but never run, so that what only the check uses is still used.
#define VERDAX_ASSERT(cond, message)    \
    do {                                \
        if (false) {                    \
            static_cast<void>(cond);    \
            static_cast<void>(message); \
        }                               \
    } while (false)
#endif
