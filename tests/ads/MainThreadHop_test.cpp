/*
 * Checks that hopToMainThread carries work from a foreign thread to the dispatcher's next drain,
 * and runs it only for targets that are still alive then. The worker thread only queues; the frame
 * on the main thread runs the work.
 */
#include "ads/MainThreadHop.h"

#include <memory>
#include <thread>
#include <vector>

#include "tests/support/ServicesFixture.h"

namespace {

using Verdax::Assets::VantoroAdnetworks::hopToMainThread;

// Shared ownership lets the hop tell whether its target is still alive. Queued work does not keep
// an adapter alive, or dropping it below would not cancel its call.
struct Adapter : std::enable_shared_from_this<Adapter> {
    explicit Adapter(int id) : id(id) {}
    int id;
    std::thread::id ranOn;
};

class ThreadsMainThreadHop : public test::ServicesFixture {};

// The SDK answers two adapters from its thread; one of them is dropped before the next frame drains the queue.
TEST_F(ThreadsMainThreadHop, OnlyTheAdaptersStillThereAtTheDrainGetTheirWorkOnTheMainThread) {
    auto& dispatcher = scene->create("Dispatcher").add<VantoroMainThreadDispatcher>();
    auto kept = std::make_shared<Adapter>(1);
    auto dropped = std::make_shared<Adapter>(2);
    std::vector<int> reached;
    auto work = [&reached](Adapter& me) {
        reached.push_back(me.id);
        me.ranOn = std::this_thread::get_id();
    };
    std::thread sdk([&] {
        for (Adapter* a : {kept.get(), dropped.get()}) hopToMainThread(&dispatcher, *a, work);
        // A null dispatcher makes the hop do nothing, which is why adapter 1 is reached once and
        // not twice.
        hopToMainThread(static_cast<VantoroMainThreadDispatcher*>(nullptr), *kept, work);  // no dispatcher yet
    });
    sdk.join();
    EXPECT_TRUE(reached.empty()) << "not on the SDK's thread";
    // Dropped after the join and before the frame, so its work is certainly queued but not yet
    // run.
    dropped.reset();
    frames(1);
    EXPECT_EQ(reached, std::vector<int>{1});
    EXPECT_EQ(kept->ranOn, std::this_thread::get_id());
}

}  // namespace
