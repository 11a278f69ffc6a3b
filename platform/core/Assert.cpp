#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

// Straight to stderr, not through the log: the log may be what is broken, and the line must be out before
// the abort.
void assertFailed(const char* file, int line, const char* condition, const char* message) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
