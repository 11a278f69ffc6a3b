#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "ads/VantoroMainThreadDispatcher.h"

namespace Verdax::Assets::VantoroAdnetworks {

/// The hop of an adapter's work to the main thread: from any thread, runs `work(owner)` on the main thread
/// at the dispatcher's next drain, if `owner` still lives by then. The queue holds only a weak reference, so an adapter
/// dropped in between is skipped, not touched. Without a dispatcher nothing is queued.
template <class Owner, class Work>
void hopToMainThread(VantoroMainThreadDispatcher* dispatcher, Owner& owner, Work work) {
    if (!dispatcher) return;
    std::weak_ptr<Owner> self = owner.weak_from_this();
    dispatcher->Enqueue(std::function<void()>([self, work = std::move(work)] {
        if (auto me = self.lock()) work(*me);
    }));
}

}  // namespace Verdax::Assets::VantoroAdnetworks
