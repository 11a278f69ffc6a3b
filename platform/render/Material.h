#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

/// A texture with tiling and offsets per named texture property ("_MainTex"), shared by renderers.
class Material {
public:
    std::string texture;  ///< picture of "_MainTex"
    Rgba color{1.0f};
    Vec2 getTextureOffset(const std::string& property) const;
    void setTextureOffset(const std::string& property, const Vec2& offset);
    Vec2 textureScale{1.0f, 1.0f};  ///< how many times the texture repeats across the quad

private:
    std::map<std::string, Vec2> offsets_;
};

/// Draws a quad in the object's local X–Y plane with a material: tiled and offset (the scrolling ground).
class QuadRenderer : public Component {
public:
    std::shared_ptr<Material> material;
    Vec2 size{1.0f, 1.0f};
    bool shown = true;
    int sortingOrder = -100;
};

}  // namespace engine
