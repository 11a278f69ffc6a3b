#pragma once
#include "platform/core/Component.h"

/// The parent of every trail copy left by a SketchFadeEffect.
class SketchLinesContainer : public engine::Component {
public:
    static inline engine::Ref<SketchLinesContainer> instance;

protected:
    void onCreate() override { instance = this; }
};
