#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneEvent.h"

namespace engine {

/// Something an interface element draws. Disabling the component hides it.
class Graphic : public Component {
public:
    Rgba color{1.0f};
    bool raycastTarget = true;  ///< takes pointer events
};

/// A picture stretched over the element's rectangle.
class Image : public Graphic {
public:
    std::string picture;  ///< asset file name; empty fills the rectangle with `color`
    bool preserveAspect = false;
};

/// A line (or lines) of text in DejaVu Sans, laid out in the element's rectangle.
class Text : public Graphic {
public:
    enum class Align { left, center, right };
    std::string text;
    float fontSize = 48.0f;  ///< reference units
    bool bold = false;
    Align align = Align::center;
    bool wordWrap = false;  ///< breaks lines wider than the element's rectangle (at blanks where it can)
    /// What a line wider than the element's rectangle does: `shrink` takes a smaller type, down to `minShrink`
    /// of `fontSize`, then loses its end to an ellipsis (labels, figures); `ellipsis` loses its end at once
    /// (names); `middleEllipsis` loses its middle (addresses, paths; with `wordWrap`, a word too wide for a
    /// line); `startEllipsis` loses its start (a line being typed). Wrapped lines that the rectangle's height
    /// cannot hold are dropped, the last one kept ending in an ellipsis.
    enum class Overflow { shrink, ellipsis, middleEllipsis, startEllipsis };
    Overflow overflow = Overflow::shrink;
    float minShrink = 0.6f;
    Text() { raycastTarget = false; }
};

/// A pointer event in screen pixels (origin bottom-left).
struct PointerEvent {
    Vec2 position{0.0f};
    Vec2 pressPosition{0.0f};
    Vec2 delta{0.0f};
    int pointerId = 0;
};

/// A pressable element: `onClick` runs when a press and its release both fall on it while it is interactable.
class Button : public Component {
public:
    bool interactable = true;
    bool navigable = true;  ///< a controller's focus may rest on it (not a shade that closes a dialog)
    SceneEvent onClick;
    Rgba normalTint{1.0f};
    Rgba pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Rgba disabledTint{0.6f, 0.6f, 0.6f, 0.55f};
    bool pressed = false;  ///< held down by a pointer right now (written by the toolkit)
    /// Presses the button as a release on it would (for keyboard shortcuts and the autopilot).
    void click();
    /// Tint the toolkit applies to the element's graphic now.
    Rgba currentTint() const { return !interactable ? disabledTint : pressed ? pressedTint : normalTint; }
};

/// Routes pointer press, drag and release on its element to listeners.
class EventTrigger : public Component {
public:
    enum class EventType { pointerDown, drag, pointerUp };
    struct Entry {
        EventType eventID;
        std::function<void(const PointerEvent&)> callback;
    };
    std::vector<Entry> triggers;
    void raise(EventType type, const PointerEvent& event);
};

}  // namespace engine
