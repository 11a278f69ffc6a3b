/*
 * Captures the finished frame, drops all but its colour, saves it as a PNG and hands the file to
 * Android's share sheet. `ShareScreenshotWithText` drives the steps in order, and each needs the
 * one before: the picture waits in the static `screenshotTex` until it is saved, and the saved
 * file must decode before `Share` passes on its address. Since picture and path are shared by the
 * whole process, a new capture replaces the last one.
 */
#include "social/NativeShare.h"

#include <filesystem>
#include <fstream>

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/DataFolder.h"

namespace {
// The last picture and the way it is read back are the process's; a new engine context starts them again.
const engine::Context::StartOver freshScreenshot{[] {
    NativeShare::screenshotTex = {};
    NativeShare::readBack = engine::FrameCapture::loadPng;
    NativeShare::shareFailed.listeners.clear();
}};
}  // namespace

// The text is taken by value because the routine outlives the call: a reference could dangle once
// it has waited for a frame.
engine::Routine NativeShare::ShareScreenshotWithText(std::string text) {
    co_await engine::EndOfFrame{};  // the frame, its interface included, is completely drawn
    TakeScreenshot();
    if (!SaveScreenshotAsFile()) {
        engine::Log::error("the screenshot " + engine::quoted(getPath(), engine::kWholePath) +
                           " could not be saved; nothing is shared");
        shareFailed.invoke("The screenshot could not be saved");
        co_return;
    }
    // A file that will not decode is tried a few frames more, not for ever.
    for (int tries = 1; !screenshotSaved(); ++tries) {
        // With an error code, a failed lookup gives false instead of throwing, so a missing file
        // ends the share through the branch below.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(getPath(), ec)) {
            engine::Log::warning("the screenshot " + engine::quoted(getPath(), engine::kWholePath) +
                                 " cannot be read back; nothing is shared");
            co_return;
        }
        // Tested after a failed read: with 5 tries the file is read five times with four frames
        // between, and the fifth failure gives up.
        if (tries >= kReadBackTries) {
            engine::Log::warning("the screenshot " + engine::quoted(getPath(), engine::kWholePath) +
                                 " does not read back as a picture; nothing is shared");
            co_return;
        }
        co_await engine::NextFrame{};
    }
    Share(text, getPath(), "", "");
}

std::string NativeShare::getPath() { return engine::DataFolder::get() + "/stackScreenshot.png"; }

void NativeShare::TakeScreenshot() {
    const engine::Picture frame = engine::FrameCapture::captureScreen();
    engine::Picture rgb;
    rgb.width = frame.width;
    rgb.height = frame.height;
    rgb.channels = 3;
    // An empty capture leaves the pixels empty, for `SaveScreenshotAsFile` to turn down.
    if (!frame.empty()) {
        // Widened before multiplying, so that a large screen cannot overflow int. A 1080 by 1920
        // frame takes 6,220,800 bytes.
        rgb.pixels.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 3u);
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const std::uint8_t* p = frame.at(x, y);
                // Rows follow each other without padding, three bytes a pixel: in a frame 100
                // wide, x = 2, y = 1 starts at byte (100 + 2) * 3 = 306.
                std::uint8_t* q =
                    rgb.pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                         static_cast<std::size_t>(x)) *
                                            3u;
                q[0] = p[0];
                q[1] = p[1];
                q[2] = p[2];
            }
    }
    screenshotTex = std::move(rgb);
}

bool NativeShare::SaveScreenshotAsFile() {
    if (screenshotTex.empty()) {
        engine::Log::warning("no screen picture to share");
        return false;
    }
    if (engine::DataFolder::get().empty()) {
        engine::Log::warning("there is no data folder to save the screenshot in; nothing is shared");
        return false;
    }
    return engine::FrameCapture::savePng(screenshotTex, getPath());
}

// An unset reader counts as a failed read, since calling an empty std::function would throw.
bool NativeShare::screenshotSaved() { return readBack && !readBack(getPath()).empty(); }

void NativeShare::Share(const std::string& shareText, const std::string& imagePath, const std::string&,
                        const std::string& subject) {
    engine::AndroidJavaClass intentClass("android.content.Intent");
    auto intent = std::make_shared<engine::AndroidJavaObject>("android.content.Intent");
    intent->call("setAction", {intentClass.getStatic("ACTION_SEND")});
    engine::AndroidJavaClass uriClass("android.net.Uri");
    // Encoded, so that a folder with blanks or '#' in its name still names the file.
    auto uri = uriClass.callStatic("parse", {engine::fileUri(imagePath)});
    intent->call("putExtra", {intentClass.getStatic("EXTRA_STREAM"), uri});
    intent->call("setType", {std::string("image/png")});
    intent->call("putExtra", {intentClass.getStatic("EXTRA_TEXT"), shareText});
    auto chooser = intentClass.callStatic("createChooser", {intent, subject});
    engine::AndroidJavaClass activityClass(engine::AndroidBridge::kActivityClass);
    // The chooser is started from the current activity; when there is none, nothing opens.
    if (auto activity = activityClass.getStaticObject("currentActivity")) activity->call("startActivity", {chooser});
}
