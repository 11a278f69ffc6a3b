#include "platform/render/TextureCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A software renderer on a surface of its own: no window, no video driver.
class CachedTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(target, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        picture = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(picture, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        SDL_FreeSurface(picture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* picture = nullptr;
};

// Every picture and line of text is drawn this way; a texture freed twice or never would show under the sanitizers.
TEST_F(CachedTextureTest, ATextureIsBlendedSmoothlyScaledAndOwnedByOneHolderWhereverItMoves) {
    engine::CachedTexture made(renderer, picture);
    ASSERT_NE(made.texture, nullptr);
    EXPECT_EQ(made.width, 3);
    EXPECT_EQ(made.height, 2);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(made.texture, &blend);
    EXPECT_EQ(blend, SDL_BLENDMODE_BLEND);
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(made.texture, &scale);
    EXPECT_EQ(scale, SDL_ScaleModeLinear);

    SDL_Texture* const texture = made.texture;
    std::vector<engine::CachedTexture> sizes;
    sizes.push_back(std::move(made));
    sizes.insert(sizes.begin(), engine::CachedTexture(renderer, picture));  // shifts the first one along
    EXPECT_EQ(made.texture, nullptr);
    EXPECT_EQ(sizes[1].texture, texture);
    EXPECT_EQ(sizes[1].width, 3);
    sizes[0] = std::move(sizes[1]);  // the texture held before goes
    EXPECT_EQ(sizes[0].texture, texture);
    EXPECT_EQ(sizes[1].texture, nullptr);
}

}  // namespace
