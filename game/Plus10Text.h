#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"

/// The score pop-up: shows "+" and a value, stays a second, fades out over the next and hides.
class Plus10Text : public engine::Component {
public:
    static inline engine::Ref<Plus10Text> instance;
    engine::Ref<engine::Text> text;    ///< the text element on the same object
    engine::Rgba originalColor{1.0f};  ///< the colour every pop-up starts from

    void Show(const std::string& value);
    engine::Routine FadeOut();

protected:
    void onCreate() override;

private:
    engine::RoutineHandle fade_;
};
