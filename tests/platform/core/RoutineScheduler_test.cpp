/*
 * Checks the order in which waiting routines resume within a frame, and what becomes of them when
 * they are stopped or their owner goes. The tests start routines on Host components, step the
 * fixture's frames and compare a record of the resumptions with the expected one. In the first two
 * tests an entry carries its frame number, as in "first@5", so a wrong frame fails as surely as a
 * wrong order.
 */
#include "platform/core/RoutineScheduler.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

class Host : public Component {};

class RoutineSchedulerTest : public test::SceneFixture {
protected:
    Host& host(const std::string& name) { return scene->create(name).add<Host>(); }
    void note(const std::string& what) { log.push_back(fmt::format("{}@{}", what, Time::frameCount())); }
    std::vector<std::string> log;
};

TEST_F(RoutineSchedulerTest, RoutinesDueInOneFrameResumeInTheOrderTheyWereStartedWhateverTheyWaitFor) {
    // Frames of 0.02 s: every wait below ends in frame 5. The second routine's last wait ends a hair
    // before the first's, the third runs on unscaled time, the fourth counts frames.
    auto& a = host("a");
    auto& doomed = host("doomed");
    auto first = [&]() -> Routine {
        co_await WaitSeconds{0.1f};
        note("first");
        scene->destroy(doomed.object());  // its routine is due in this same pass, later in it
    };
    auto second = [&]() -> Routine {
        co_await WaitSeconds{0.04f};
        // The first wait ends in frame 2 and this one, begun there, in frame 5. It is begun later
        // than the other waits, yet the routine keeps the turn its start gave it.
        co_await WaitSeconds{0.06f};
        note("second");
    };
    auto third = [&]() -> Routine {
        co_await WaitUnscaledSeconds{0.1f};
        note("third");
    };
    auto fourth = [&]() -> Routine {
        for (int i = 0; i < 5; ++i) co_await NextFrame{};
        note("fourth");
    };
    auto victim = [&]() -> Routine {
        co_await WaitSeconds{0.1f};
        note("victim");
    };
    a.startRoutine(first());
    a.startRoutine(second());
    // Started after first, so its turn in frame 5 comes when its owner is already destroyed: no
    // "victim" entry may appear.
    doomed.startRoutine(victim());
    a.startRoutine(third());
    a.startRoutine(fourth());
    frames(8);
    EXPECT_EQ(log, (std::vector<std::string>{"first@5", "second@5", "third@5", "fourth@5"}));
}

TEST_F(RoutineSchedulerTest, AWaiterGoesOnAsSoonAsTheRoutineItAwaitsIsStopped) {
    auto& owner = host("owner");
    auto& other = host("other");
    auto forever = []() -> Routine { co_await WaitSeconds{100.0f}; };
    const RoutineHandle longWait = owner.startRoutine(forever());
    const RoutineHandle byHandle = owner.startRoutine(forever());
    auto stopper = [&]() -> Routine {
        co_await WaitSeconds{0.06f};
        note("stopper");
        owner.stopRoutine(byHandle);
    };
    // The handle and the label are taken by value so that they live in the coroutine's own state;
    // references to the temporaries passed below would dangle during the wait.
    auto waiter = [&](RoutineHandle awaited, std::string label) -> Routine {
        co_await awaited;
        note(label);
    };
    // Started first, so its turn in a pass comes before the waiters'.
    other.startRoutine(stopper());
    other.startRoutine(waiter(byHandle, "after-stop"));
    other.startRoutine(waiter(longWait, "after-deactivation"));
    frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"stopper@3", "after-stop@3"}));
    // Five frames have run, so the waiter released here goes on in frame 6.
    owner.object().setActive(false);  // its routines stop with it
    frames(1);
    EXPECT_EQ(log.back(), "after-deactivation@6");
    EXPECT_FALSE(longWait.running());
    EXPECT_FALSE(byHandle.running());
}

// Waits before it counts, so starting it adds nothing and ticks[i] is the number of frames that
// resumed it.
Routine tick(std::vector<int>& ticks, std::vector<int>& order, int i) {
    while (true) {
        co_await NextFrame{};
        ++ticks[static_cast<std::size_t>(i)];
        order.push_back(i);
    }
}

TEST_F(RoutineSchedulerTest, DestroyingOwnersStopsTheirRoutinesOnlyAndTheRestKeepTheirOrder) {
    constexpr int kOwners = 1000;
    std::vector<Host*> owners;
    std::vector<int> ticks(kOwners, 0);
    std::vector<int> order;
    for (int i = 0; i < kOwners; ++i) {
        owners.push_back(&host(fmt::format("o{}", i)));
        owners.back()->startRoutine(tick(ticks, order, i));
    }
    frames(2);
    for (int i = 0; i < kOwners; i += 2) scene->destroy(owners[static_cast<std::size_t>(i)]->object());
    order.clear();
    frames(3);
    std::vector<int> expected;
    // Three frames of the 500 odd-numbered owners, each frame in start order: 1500 entries.
    for (int f = 0; f < 3; ++f)
        for (int i = 1; i < kOwners; i += 2) expected.push_back(i);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(ticks[0], 2);
    EXPECT_EQ(ticks[1], 5);
}

}  // namespace
