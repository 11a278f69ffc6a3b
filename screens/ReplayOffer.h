#pragma once
// Which kept runs the screens offer to watch, and the one the player asked for.
#include <functional>
#include <optional>
#include <utility>

#include "platform/ui/Graphic.h"

/// The bridge between the screens' watch buttons and the program that plays a recording: the program says
/// which recordings are kept (`kept`), a button asks for one (`ask`), and the program takes the request
/// after the frame (`take`). A request that is not taken before the next is replaced by it.
class ReplayOffer {
public:
    enum class Run { best, last };

    /// Whether a recording of `run` is there to watch; false until the program says how to know.
    static bool kept(Run run) { return keptCheck_ && keptCheck_(run); }
    static void setKeptCheck(std::function<bool(Run)> check) { keptCheck_ = std::move(check); }
    /// Shows `button` while a recording of `run` is kept and hides it otherwise; its row lays out what is shown.
    static void showIfKept(engine::Button* button, Run run);
    static void ask(Run run) { asked_ = run; }
    /// The run asked for since the last take, if any; the request is gone after it.
    static std::optional<Run> take() { return std::exchange(asked_, std::nullopt); }
    /// Forgets the check and any request: a session starts with neither.
    static void reset() {
        keptCheck_ = nullptr;
        asked_.reset();
    }

private:
    static inline std::function<bool(Run)> keptCheck_;
    static inline std::optional<Run> asked_;
};
