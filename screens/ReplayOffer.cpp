#include "screens/ReplayOffer.h"

#include "platform/core/Context.h"
#include "platform/core/SceneObject.h"

void ReplayOffer::showIfKept(engine::Button* button, Run run) {
    if (!button) return;
    const bool show = kept(run);
    if (button->object().activeSelf() != show) button->object().setActive(show);
}

namespace {
// A new session asks for nothing yet and knows of no recording until its program says so.
const engine::Context::StartOver noRequest{[] { ReplayOffer::reset(); }};
}  // namespace
