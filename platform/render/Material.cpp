/*
 * Keeps one texture offset per property name; reading an unset name gives zero and adds no entry.
 */
#include "platform/render/Material.h"

namespace engine {

Vec2 Material::getTextureOffset(const std::string& property) const {
    auto it = offsets_.find(property);
    return it == offsets_.end() ? Vec2{0.0f} : it->second;
}

void Material::setTextureOffset(const std::string& property, const Vec2& offset) { offsets_[property] = offset; }

}  // namespace engine
