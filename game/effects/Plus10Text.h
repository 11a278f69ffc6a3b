#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"

/// The score pop-up: shows "+" and a value, stays a second, fades out over the next and hides.
class Plus10Text : public engine::Component {
public:
    static inline engine::Ref<Plus10Text> instance;
    engine::Ref<engine::Text> text;           ///< the text element on the same object
    engine::Rgba originalColor{1.0f};         ///< the colour every pop-up starts from
    engine::Ref<engine::Camera> worldCamera;  ///< the camera through which `placeAt` finds a world point
    engine::Vec2 placeOffset{0.0f, 90.0f};    ///< canvas units above that point, clear of the explosion

    /// Puts the pop-up over a world point, where two missiles met; without a camera it stays in place.
    void placeAt(const engine::Vec3& world);

    void Show(const std::string& value);
    engine::Routine FadeOut();

protected:
    void onCreate() override;

private:
    engine::RoutineHandle fade_;
};
