/*
 * Checks the queue that moves work onto the main thread: order, nesting, failures, inactive
 * objects and the life of the single instance. Enqueue may be called from another thread, and the
 * actions run when a frame drains the queue. The queue is static and guarded by its own lock, so
 * work can wait in it before a dispatcher exists.
 */
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/ServicesFixture.h"

namespace {

class ThreadsDispatcher : public test::ServicesFixture {
protected:
    VantoroMainThreadDispatcher& make(const char* name = "Dispatcher") {
        return scene->create(name).add<VantoroMainThreadDispatcher>();
    }
};

TEST_F(ThreadsDispatcher, WorkFromAnotherThreadRunsInOrderOnTheMainThread) {
    auto& d = make();
    const auto mainThread = std::this_thread::get_id();
    // These locals need no lock: the worker only queues closures that refer to them, and the
    // closures run on the main thread after the join.
    std::vector<int> order;
    bool onMain = true;
    std::thread worker([&] {
        for (int i = 1; i <= 3; ++i)
            d.Enqueue([&, i] {
                order.push_back(i);
                onMain = onMain && std::this_thread::get_id() == mainThread;
            });
    });
    worker.join();
    EXPECT_TRUE(order.empty());  // not on the calling thread, not before the next frame
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(onMain);
}

TEST_F(ThreadsDispatcher, WorkQueuedFromAQueuedActionRunsInTheSameDrain) {
    auto& d = make();
    std::vector<int> order;
    d.Enqueue([&] {
        order.push_back(1);
        // Queued from inside a running action, so the drain has to accept new work while it runs
        // and look at the queue again before it ends.
        d.Enqueue([&] { order.push_back(2); });
    });
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(ThreadsDispatcher, AFailingActionIsLoggedAndTheGameGoesOn) {
    auto& d = make();
    std::vector<int> ran;
    d.Enqueue([&] { ran.push_back(1); });
    d.Enqueue([] { throw std::runtime_error("boom"); });
    d.Enqueue([&] { ran.push_back(3); });
    // Two frames leave room for the action behind the failed one to run in a later frame; its
    // order is checked, not its exact frame.
    frames(2);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    bool logged = false;
    // Searching backwards from position 0 with rfind is a test for the prefix: the line has to
    // begin with "error: " and hold the exception's text.
    for (const auto& line : engine::Log::captured())
        logged = logged || (line.rfind("error: ", 0) == 0 && line.find("boom") != std::string::npos);
    EXPECT_TRUE(logged);
    // Also when the dispatcher's object is switched off, where actions run without a routine.
    d.object().setActive(false);
    d.Enqueue([] { throw std::runtime_error("bang"); });
    d.Enqueue([&] { ran.push_back(4); });
    frames(2);
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}

TEST_F(ThreadsDispatcher, DrainsWhileItsObjectIsInactive) {
    auto& d = make();
    // Work must not get stuck when something switches the object off, so draining cannot depend on
    // the object being active.
    d.object().setActive(false);
    bool ran = false;
    d.Enqueue([&] { ran = true; });
    frames(1);
    EXPECT_TRUE(ran);
}

TEST_F(ThreadsDispatcher, OnlyTheInstanceClearsTheInstance) {
    EXPECT_FALSE(VantoroMainThreadDispatcher::Exists());
    // With no dispatcher in the scene, Instance throws instead of returning something unusable;
    // Exists is the way to ask first.
    EXPECT_THROW(VantoroMainThreadDispatcher::Instance(), std::runtime_error);
    auto& first = make("First");
    // A second dispatcher does not replace the first and is not kept across reloads, but it stays
    // in the scene until it is destroyed explicitly.
    auto& second = make("Second");
    EXPECT_EQ(&VantoroMainThreadDispatcher::Instance(), &first);
    EXPECT_TRUE(first.object().keptAcrossReloads());
    EXPECT_FALSE(second.object().keptAcrossReloads());
    scene->destroy(second.object());
    frames(1);
    EXPECT_TRUE(VantoroMainThreadDispatcher::Exists());  // a destroyed duplicate leaves the live one
    scene->destroy(first.object());
    frames(1);
    EXPECT_FALSE(VantoroMainThreadDispatcher::Exists());
}

TEST_F(ThreadsDispatcher, WorkQueuedWithoutADispatcherWaitsForOne) {
    {
        // Enqueue needs an instance, so the test pushes into the static queue directly and must
        // take its lock itself. The surrounding block releases the lock before any frame runs and
        // a drain needs it.
        auto& q = VantoroMainThreadDispatcher::_executionQueue();
        std::lock_guard lock(q.lock);
        q.actions.push_back([] { engine::Log::info("late work"); });
    }
    frames(2);
    EXPECT_FALSE(engine::Log::contains("late work"));
    make();
    frames(1);
    EXPECT_TRUE(engine::Log::contains("late work"));
}

}  // namespace
