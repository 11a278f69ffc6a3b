#include "app/Backend.h"

#include "app/Options.h"

std::unique_ptr<Backend> makeBackend(const Options& options) {
    return std::make_unique<HeadlessClockBackend>(options.fixedDt);
}
