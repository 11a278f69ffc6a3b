#pragma once
#include <cstdint>

namespace engine {

/// What the program's window tells the game beyond input: for now, that it lost the focus.
/// The backend reports; the game compares counts, so no frame can miss a loss.
class Application {
public:
    /// Backend side: the window lost the keyboard focus (or was minimised).
    static void notifyFocusLost();
    /// How many times the focus was lost since the engine context was made.
    static std::uint64_t focusLossCount();
};

}  // namespace engine
