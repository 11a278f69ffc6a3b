/*
 * Drives Box2D's b2DynamicTree and ProxyTree with one random stream of calls and demands the same
 * results, down to the float bits. Twins owns both trees and a list of the living boxes; each step
 * picks one kind of call, makes it on both and reports a difference at once. Since new ids must
 * match, one id from the list names the same box in both trees. A second test covers the empty
 * tree, the lone leaf and the reuse of a freed id.
 */
#include "platform/physics/ProxyTree.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

using namespace engine;

namespace {

// Compares bit patterns because == on floats would let 0.0 and -0.0 pass as equal.
bool sameBits(const b2AABB& a, const b2AABB& b) {
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return bits(a.lowerBound.x) == bits(b.lowerBound.x) && bits(a.lowerBound.y) == bits(b.lowerBound.y) &&
           bits(a.upperBound.x) == bits(b.upperBound.x) && bits(a.upperBound.y) == bits(b.upperBound.y);
}

/// Box2D's tree answers a query through a callback object.
struct Answers {
    std::vector<std::int32_t> ids;
    std::size_t stopAfter = SIZE_MAX;
    // Returning false ends the query. The id is stored before the check, so stopAfter = 2 gathers
    // exactly two: 1 < 2 goes on, 2 < 2 stops.
    bool QueryCallback(std::int32_t id) {
        ids.push_back(id);
        return ids.size() < stopAfter;
    }
};

b2AABB box(b2Vec2 at, float half) {
    b2AABB b;
    b.lowerBound = at - b2Vec2(half, half);
    b.upperBound = at + b2Vec2(half, half);
    return b;
}

/// Box2D's tree and ours, handed the same calls; each call says whether the two answered alike.
class Twins {
public:
    int moves = 0, refiled = 0, answers = 0;

    /// One call of a random kind: make (while there are few), remove, crawl, dart or jump, query, check marks.
    testing::AssertionResult step() {
        const int what = std::uniform_int_distribution<int>(0, 99)(random_);
        // With 20 to 699 boxes alive, 0-7 makes, 8-13 removes, 14-79 moves, 80-94 queries and
        // 95-99 checks marks. At 700 boxes 0-7 falls through to remove.
        if (live_.size() < 20 || (what < 8 && live_.size() < 700)) return make();
        if (what < 14) return remove();
        // 14-59 crawls, 60-74 darts, 75-79 jumps. Multiples of 7, such as 14 or 77, report no
        // displacement although the box does move.
        if (what < 80) return move(what < 60 ? 0.15f : (what < 75 ? 1.5f : 30.0f), what % 7 == 0);
        if (what < 95) return query(what == 94 ? 2 : SIZE_MAX);
        return marks();
    }
    bool sameHeight() const { return ours_.height() == theirs_.GetHeight(); }

private:
    struct Live {
        std::int32_t id;
        b2Vec2 at;
        float half;
    };

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
    // Needs a non-empty list, as size() - 1 would wrap around; step keeps to make until 20 boxes
    // live.
    Live& any() { return live_[std::uniform_int_distribution<std::size_t>(0, live_.size() - 1)(random_)]; }

    testing::AssertionResult make() {
        // Drawn once into locals, so both trees get the same box.
        const b2Vec2 at(uniform(-40.0f, 40.0f), uniform(-40.0f, 40.0f));
        const float half = uniform(0.05f, 2.0f);
        const std::int32_t id = theirs_.CreateProxy(box(at, half), &payload_);
        if (ours_.createProxy(box(at, half), &payload_) != id) return testing::AssertionFailure() << "new id";
        live_.push_back({id, at, half});
        return testing::AssertionSuccess();
    }
    testing::AssertionResult remove() {
        Live& l = any();
        theirs_.DestroyProxy(l.id);
        ours_.destroyProxy(l.id);
        // Fills the gap with the last entry; order in the list doesn't matter because any picks at
        // random.
        l = live_.back();
        live_.pop_back();
        return testing::AssertionSuccess();
    }
    testing::AssertionResult move(float reach, bool still) {
        Live& l = any();
        const b2Vec2 to = l.at + b2Vec2(uniform(-reach, reach), uniform(-reach, reach));
        b2AABB swept;
        // The box handed over covers both the start and the end of the move.
        swept.Combine(box(l.at, l.half), box(to, l.half));
        const b2Vec2 displacement = still ? b2Vec2(0.0f, 0.0f) : to - l.at;
        const bool moved = theirs_.MoveProxy(l.id, swept, displacement);
        if (ours_.moveProxy(l.id, swept, displacement) != moved) return testing::AssertionFailure() << "refiled";
        if (!sameBits(ours_.fatAABB(l.id), theirs_.GetFatAABB(l.id))) return testing::AssertionFailure() << "fat box";
        l.at = to;
        ++moves;
        refiled += moved;
        return testing::AssertionSuccess();
    }
    testing::AssertionResult query(std::size_t stopAfter) {
        const b2AABB probe = box(b2Vec2(uniform(-40.0f, 40.0f), uniform(-40.0f, 40.0f)), uniform(0.1f, 6.0f));
        Answers a;
        a.stopAfter = stopAfter;  // a query told to stop stops at once
        theirs_.Query(&a, probe);
        std::vector<std::int32_t> got;
        ours_.query(probe, [&](std::int32_t id) {
            got.push_back(id);
            return got.size() < stopAfter;
        });
        answers += static_cast<int>(got.size());
        // Comparing the vectors checks order as well as content, so both trees must be walked
        // alike.
        return got == a.ids ? testing::AssertionSuccess() : testing::AssertionFailure() << "query answers";
    }
    testing::AssertionResult marks() {
        const Live& l = any();
        if (ours_.wasMoved(l.id) != theirs_.WasMoved(l.id)) return testing::AssertionFailure() << "moved mark";
        if (ours_.userData(l.id) != theirs_.GetUserData(l.id)) return testing::AssertionFailure() << "user data";
        // Cleared on both only after the comparison, so the marks stay in step for later checks.
        theirs_.ClearMoved(l.id);
        ours_.clearMoved(l.id);
        return testing::AssertionSuccess();
    }

    // A fixed seed repeats the same sequence, so a failing op number can be reached again.
    std::mt19937 random_{2024};
    b2DynamicTree theirs_;
    ProxyTree ours_;
    std::vector<Live> live_;
    int payload_ = 0;
};

/// A swarm of boxes made, moved, queried and removed on both trees at once: every id, every answer to a
/// move, every fat box and the order of every query's answers must agree.
TEST(ProxyTree, TakesTheStepsOfBox2DsTreeToTheBit) {
    Twins twins;
    for (int op = 0; op < 60000; ++op) {
        ASSERT_TRUE(twins.step()) << "op " << op;
        ASSERT_TRUE(twins.sameHeight()) << "op " << op;
    }
    // The run must have exercised what it claims to.
    EXPECT_GT(twins.refiled, twins.moves / 5);
    // Some moves must also have left the tree as it was, or that branch went untested.
    EXPECT_LT(twins.refiled, twins.moves);
    EXPECT_GT(twins.answers, 10000);
}

TEST(ProxyTree, AnEmptyTreeAnswersNothingAndALoneLeafIsItsRoot) {
    ProxyTree tree;
    b2AABB everywhere;
    everywhere.lowerBound.Set(-1e6f, -1e6f);
    everywhere.upperBound.Set(1e6f, 1e6f);
    int calls = 0;
    // The callback returns true each time, so only the tree's content limits the count.
    tree.query(everywhere, [&](std::int32_t) { return ++calls > 0; });
    EXPECT_EQ(calls, 0);
    b2AABB small;
    small.lowerBound.Set(0.0f, 0.0f);
    small.upperBound.Set(1.0f, 1.0f);
    const std::int32_t id = tree.createProxy(small, nullptr);
    EXPECT_EQ(tree.height(), 0);
    EXPECT_TRUE(tree.wasMoved(id));
    tree.query(everywhere, [&](std::int32_t) { return ++calls > 0; });
    EXPECT_EQ(calls, 1);
    tree.destroyProxy(id);
    EXPECT_EQ(tree.createProxy(small, nullptr), id) << "a freed id is handed out again first";
}

}  // namespace
