#pragma once
#include "platform/core/Component.h"

namespace engine {

/// Lays out the active children of its element in one row, centred on the element's middle, `spacing`
/// apart centre to centre: a row of buttons stays centred whichever of them are shown.
class RowLayout : public Component {
public:
    float spacing = 230.0f;  ///< reference units between the centres of two neighbours

    /// Places the children now (also done after every update).
    void arrange();

protected:
    void onEnable() override { arrange(); }
    void onLateUpdate() override { arrange(); }
};

}  // namespace engine
