#include "platform/render/SpriteGrid.h"

#include <string>
#include <vector>

#include "platform/render/SpriteRenderer.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::SpriteGrid;
using engine::SpriteRenderer;
using engine::Vec3;

class SpriteGridTest : public test::SceneFixture {
protected:
    /// Sprites on templates: they stay out of the scene's registry, so only the grids under test file them.
    std::vector<SpriteRenderer*> sprites(const std::vector<Vec3>& places) {
        std::vector<SpriteRenderer*> out;
        for (const Vec3& at : places) {
            auto& s = scene->createTemplate("sprite").add<SpriteRenderer>();
            s.transform().localPosition = at;
            out.push_back(&s);
        }
        return out;
    }
    /// Everything the grid holds, in the order a view over all of it finds it.
    static std::vector<SpriteRenderer*> everything(const SpriteGrid& grid) {
        constexpr float kFar = 1.0e7f;
        const Vec3 corners[8] = {{-kFar, 1e4f, -kFar}, {-kFar, 1e4f, kFar},   {kFar, 1e4f, kFar},
                                 {kFar, 1e4f, -kFar},  {-kFar, -1e4f, -kFar}, {-kFar, -1e4f, kFar},
                                 {kFar, -1e4f, kFar},  {kFar, -1e4f, -kFar}};
        std::vector<SpriteRenderer*> found, strays;
        grid.query(corners, found, strays);
        EXPECT_TRUE(strays.empty());
        return found;
    }
};

// A batch (a field made in one go) lands in the same cells, in the same order, as the same sprites filed one
// at a time, and each can be taken out again from where it was filed.
TEST_F(SpriteGridTest, ABatchIsFiledAsTheSameSpritesOneByOne) {
    struct Case {
        std::string name;
        std::vector<Vec3> before;  ///< filed one by one ahead of the batch
        std::vector<Vec3> batch;
    };
    std::vector<Vec3> dense;
    for (int i = 0; i < 200; ++i) dense.push_back({(i * 37 % 101) - 50.0f, 1.0f, (i * 53 % 97) - 48.0f});
    const Case cases[] = {
        {"a dense field", {}, dense},
        {"cells that already hold sprites", {{1, 0, 1}, {-40, 0, 30}, {17, 0, -16}}, dense},
        {"one sprite far off: filed one by one", {}, {{0, 0, 0}, {3, 0, 3}, {5000, 0, -20}, {-8, 0, 2}}},
        {"on the edges of cells", {}, {{0, 0, 0}, {-0.0f, 0, 16}, {16, 0, -16}, {-16, 0, 15.999f}, {32, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteGrid oneByOne(nullptr), batched(nullptr);
        const auto beforeA = sprites(c.before), beforeB = sprites(c.before);
        const auto batchA = sprites(c.batch), batchB = sprites(c.batch);
        for (SpriteRenderer* s : beforeA) oneByOne.add(*s);
        for (SpriteRenderer* s : batchA) oneByOne.add(*s);
        for (SpriteRenderer* s : beforeB) batched.add(*s);
        batched.addMany(batchB);

        const auto a = everything(oneByOne), b = everything(batched);
        ASSERT_EQ(a.size(), c.before.size() + c.batch.size());
        ASSERT_EQ(b.size(), a.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(a[i]->transform().localPosition, b[i]->transform().localPosition) << "entry " << i;
        EXPECT_EQ(batched.largest(), oneByOne.largest());

        for (SpriteRenderer* s : batchB) batched.remove(*s);
        EXPECT_EQ(batched.size(), c.before.size());
        for (SpriteRenderer* s : beforeB) batched.remove(*s);
        EXPECT_TRUE(batched.empty());
    }
}

}  // namespace
