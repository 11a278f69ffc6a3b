#include "platform/core/Context.h"

#include <stdexcept>

namespace engine {

Context* Context::current_ = nullptr;

Context::Context() : previous_(current_) {
    current_ = this;
    for (const auto& reset : startOvers()) reset();
}

Context::~Context() {
    // Services lean on the parts made before them (a stand-in's overlay on the store): the last made goes first.
    for (auto it = partOrder_.rbegin(); it != partOrder_.rend(); ++it) parts_[*it].state.reset();
    // Contexts nest; one that goes out of turn is taken out of the chain where it stands.
    for (Context** link = &current_; *link; link = &(*link)->previous_)
        if (*link == this) {
            *link = previous_;
            break;
        }
}

bool Context::heldElsewhere(Handle handle) {
    for (const Context* c = current_ ? current_->previous_ : nullptr; c; c = c->previous_)
        if (c->registry_.lookup(handle)) return true;
    return false;
}

Context& Context::missing() { throw std::logic_error("the engine was used with no engine context alive"); }

std::size_t Context::nextPartIndex() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::vector<std::function<void()>>& Context::startOvers() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

Context::StartOver::StartOver(std::function<void()> reset) { startOvers().push_back(std::move(reset)); }

}  // namespace engine
