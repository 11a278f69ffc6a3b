#include "platform/core/SharedName.h"

#include <functional>
#include <mutex>
#include <ostream>
#include <unordered_set>

namespace engine {
namespace {

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

/// Every name ever used, for the program's life (its nodes never move, so the pointers stay good).
struct NameTable {
    std::mutex guard;
    std::unordered_set<std::string, NameHash, std::equal_to<>> names;
};

NameTable& table() {
    static auto* t = new NameTable;  // never destroyed: names may be read during static destruction
    return *t;
}

}  // namespace

// Looked up once: objects are made by the thousand with empty or default names.
SharedName::SharedName() {
    static const SharedName empty{std::string_view{}};
    text_ = empty.text_;
}

SharedName::SharedName(std::string_view text) {
    NameTable& t = table();
    const std::lock_guard lock(t.guard);
    auto it = t.names.find(text);  // a name already known costs no allocation
    if (it == t.names.end()) it = t.names.emplace(text).first;
    text_ = &*it;
}

std::ostream& operator<<(std::ostream& out, const SharedName& name) { return out << name.str(); }

}  // namespace engine
