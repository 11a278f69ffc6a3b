#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

/// The native dialog package's stand-in: modal dialogs drawn over the window, answered by the player with
/// one of their titled buttons, or dismissed by a press beside the dialog. The answer comes later, on the
/// main thread, by calling the action handed over for it.
class NativeDialogs {
public:
    struct Button {
        std::string title;
        std::function<void()> action;
    };
    struct Dialog {
        std::string title;
        std::string message;
        std::vector<Button> buttons;
        std::function<void()> onDismiss;
        /// A rate dialog opens this store page before the action of button `rateButton` runs.
        std::string storeUrl;
        int rateButton = -1;
    };

    /// Shows a dialog over the others; returns its id.
    static int show(Dialog dialog);

    /// The dialogs on screen, oldest first (the newest is on top and takes the answers).
    struct Shown {
        int id;
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
    };
    static std::vector<Shown> open();
    static int shownCount();  ///< dialogs shown since the last reset (or since the engine context began)
    /// The player presses the button with this title on the top dialog; false when there is none.
    static bool press(const std::string& buttonTitle);
    /// The player presses the top dialog's primary button (Enter); false when there is none.
    static bool pressPrimary();
    /// The primary button of a dialog: its rate button, else its first; -1 when it has no buttons.
    static int primaryButton(const Dialog& dialog);
    /// The player closes the top dialog without a button.
    static bool dismiss();
    static void reset();
};

/// Draws the top dialog of NativeDialogs.
class DialogOverlay : public Component {
public:
    static DialogOverlay* ensure();
    static inline Ref<DialogOverlay> current;
    /// Rebuilds the drawn dialog after a change.
    void refresh();

private:
    Ref<SceneObject> panel_;
};

}  // namespace engine
