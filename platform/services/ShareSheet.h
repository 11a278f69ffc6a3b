#pragma once
#include <string>

#include "platform/core/Component.h"

namespace engine {

class AndroidJavaObject;

/// The operating system's share sheet on the desktop: a dialog with the shared picture and text, "Open
/// folder" (the picture's folder in the file manager), "Copy path" (to the clipboard) and "Close".
class ShareSheet : public Component {
public:
    /// Handles a started chooser around a send intent; anything else is refused with a warning.
    static void present(const AndroidJavaObject& chooser);
    static void show(const std::string& imagePath, const std::string& text);
    static void hide();
    static bool openFolder();
    static bool copyPath();

    // Recorder.
    static std::string lastImage();
    static std::string lastText();
    static std::string copied();  ///< the last text put on the clipboard
    static int shownCount();

    static inline Ref<ShareSheet> current;
};

}  // namespace engine
