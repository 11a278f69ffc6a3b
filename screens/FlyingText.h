#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"

/// A text that flies from where it rests to `to` (both positions in its parent) and fades on arrival:
/// a coin grant ("+3") travelling to the coin counter. It counts unscaled time.
class FlyingText : public engine::Component {
public:
    engine::Vec2 to{0.0f};
    float seconds = 0.9f;  ///< the whole flight (tunable)

    void Fly(const std::string& label);
    bool flying() const { return flying_; }

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    engine::Vec2 from_{0.0f};
    float elapsed_ = 0.0f;
    bool flying_ = false;
};
