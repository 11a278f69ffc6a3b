#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "platform/render/FrameCapture.h"

/// Screenshot sharing: captures the drawn screen, saves it as "stackScreenshot.png" in the data folder and
/// hands it with a text to the operating system's share sheet. All members are static.
class NativeShare : public engine::Component {
public:
    /// The last captured screen: 24-bit RGB, the size of the screen.
    static inline engine::Picture screenshotTex;
    /// Frames in which a saved file that does not read back as a picture is tried again before giving up.
    static constexpr int kReadBackTries = 5;
    /// Reads the saved file back; tests put a reader of their own here.
    static inline std::function<engine::Picture(const std::string&)> readBack = engine::FrameCapture::loadPng;

    /// Raised with a line for the player when the screenshot cannot be saved (a full disk, say) and
    /// nothing is shared; the scene shows it.
    static inline engine::Event<std::string> shareFailed;

    /// The share routine, to be started on the caller's component.
    static engine::Routine ShareScreenshotWithText(std::string text);
    static std::string getPath();
    static void TakeScreenshot();
    /// False (and a log line) when the file cannot be written.
    static bool SaveScreenshotAsFile();
    /// Whether the saved file reads back and decodes as a picture.
    static bool screenshotSaved();
    static void Share(const std::string& shareText, const std::string& imagePath, const std::string& url,
                      const std::string& subject);
};
