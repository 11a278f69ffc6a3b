#include "platform/core/SharedName.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using engine::SharedName;

// Names made apart from the same text are one name; they read and compare as their text.
TEST(SharedName, EqualTextsShareOneCopyAndReadAsText) {
    std::string built = "cloud_";
    built += "0.svg";
    const SharedName a = "cloud_0.svg", b = built, other = "cloud_1.svg";
    EXPECT_EQ(&a.str(), &b.str());
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == other);
    EXPECT_TRUE(a == built);
    EXPECT_TRUE(a == "cloud_0.svg");
    EXPECT_TRUE(SharedName{}.empty());
    const std::string& text = a;
    EXPECT_EQ(text, "cloud_0.svg");
}

// The table is shared by every thread: names made at once on several are still one each.
TEST(ThreadsSharedName, MakingTheSameNamesAtOnceGivesTheSameOnes) {
    std::vector<const std::string*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] {
            for (int k = 0; k < 200; ++k) SharedName(std::to_string(k));
            seen[i] = &SharedName("7").str();
        });
    for (auto& t : threads) t.join();
    for (const std::string* s : seen) EXPECT_EQ(s, seen.front());
}
