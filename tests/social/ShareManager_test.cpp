/*
 * Follows a screenshot from the drawn frame to the share sheet: share() only asks for it, then the
 * frame is captured, written to the data folder, read back and handed over. The fixture supplies a
 * small one-coloured picture as the screen, and the tests change `frame`, the data folder or
 * NativeShare::readBack to make a stage fail or lag. A failed stage must end with a log line and
 * no sheet. Where a test shares again afterwards, the same ShareManager has to succeed.
 */
#include "social/ShareManager.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/FrameCapture.h"
#include "social/NativeShare.h"
#include "tests/support/ServicesFixture.h"

namespace {

class ShareManagerTest : public test::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The blank and the # must appear as %20 and %23 in the file URI handed to Android, but
        // stay unchanged in plain paths.
        engine::DataFolder::set(dir.path + "/data #1");
        std::filesystem::create_directories(dir.path + "/data #1");
        // `frame` is read at capture time, so a test can swap the picture between two shares. The
        // lambda holds `this`, so it must not outlive the fixture.
        engine::FrameCapture::setSource([this] { return frame; });
        frame = solid(8, 6, 200);
        share = &scene->create("ShareManager").add<ShareManager>();
        share->shareMessage = "Beat my score!";
    }
    // Both hooks are static and may hold lambdas that refer to this fixture or to a test's local
    // variables, so they are put back before the scene goes.
    void TearDown() override {
        engine::FrameCapture::setSource(nullptr);
        NativeShare::readBack = engine::FrameCapture::loadPng;
        ServicesFixture::TearDown();
    }
    static engine::Picture solid(int w, int h, std::uint8_t red) {
        engine::Picture p;
        p.width = w;
        p.height = h;
        p.channels = 4;
        // Four bytes a pixel, all 255, then every fourth from 0 is set to `red`: 8 by 6 gives 192
        // bytes, and each pixel reads 200, 255, 255, 255 for a red of 200.
        p.pixels.assign(static_cast<std::size_t>(w * h * 4), 255);
        for (std::size_t i = 0; i < p.pixels.size(); i += 4) p.pixels[i] = red;
        return p;
    }
    std::string file() const { return dir.path + "/data #1/stackScreenshot.png"; }
    test::PrefsTempDir dir;
    engine::Picture frame;
    // Owned by the scene, so it is gone after TearDown().
    ShareManager* share = nullptr;
};

TEST_F(ShareManagerTest, TheDrawnScreenIsSavedAndHandedToTheShareSheet) {
    share->share();
    EXPECT_EQ(engine::ShareSheet::shownCount(), 0);  // only once the frame is drawn
    frames(1);
    ASSERT_EQ(engine::ShareSheet::shownCount(), 1);
    const engine::Picture saved = engine::FrameCapture::loadPng(file());
    EXPECT_EQ(saved.width, 8);
    EXPECT_EQ(saved.height, 6);
    // The source has four channels and the kept picture three: alpha is dropped on the way.
    EXPECT_EQ(NativeShare::screenshotTex.channels, 3);
    EXPECT_EQ(saved.at(3, 3)[0], 200);
    EXPECT_EQ(engine::ShareSheet::lastImage(), file());
    EXPECT_EQ(engine::ShareSheet::lastText(), "Beat my score!");
    const auto started = engine::AndroidBridge::lastStarted();
    // What was started is the chooser; the send request itself, with its picture and text, is the
    // target inside it.
    ASSERT_TRUE(started && started->target);
    EXPECT_EQ(started->target->action, "android.intent.action.SEND");
    EXPECT_EQ(started->target->type, "image/png");
    const auto& stream =
        std::get<std::shared_ptr<engine::AndroidJavaObject>>(started->target->extras.at("android.intent.extra.STREAM"));
    EXPECT_EQ(stream->uri, "file://" + dir.path + "/data%20%231/stackScreenshot.png");
    EXPECT_EQ(std::get<std::string>(started->target->extras.at("android.intent.extra.TEXT")), "Beat my score!");
    EXPECT_EQ(started->title, "");

    // A second share overwrites the one file with the latest screen.
    frame = solid(8, 6, 30);
    share->share();
    frames(1);
    EXPECT_EQ(engine::FrameCapture::loadPng(file()).at(3, 3)[0], 30);
    EXPECT_EQ(engine::ShareSheet::shownCount(), 2);
    auto sheet = scene->find("ShareSheet");
    ASSERT_TRUE(sheet);
    for (auto* b : sheet->getAllInChildren<engine::Button>()) {
        if (b->object().name == "ShareCopyPath") b->click();
        if (b->object().name == "ShareOpenFolder") b->click();
    }
    // Copying gives the path of the file, while opening goes to the folder around it.
    EXPECT_EQ(engine::ShareSheet::copied(), file());
    EXPECT_EQ(engine::UrlOpener::lastOpened(), dir.path + "/data #1");
}

TEST_F(ShareManagerTest, AFolderThatCannotBeWrittenSharesNothing) {
    // A plain file where the folder should be: no one, not even root, can write inside it.
    const std::string blocked = dir.path + "/not-a-folder";
    std::ofstream(blocked) << "x";
    engine::DataFolder::set(blocked);
    std::vector<std::string> told;
    NativeShare::shareFailed.listeners.push_back([&told](const std::string& line) { told.push_back(line); });
    share->share();
    frames(2);
    EXPECT_EQ(engine::ShareSheet::shownCount(), 0);
    EXPECT_EQ(told, std::vector<std::string>{"The screenshot could not be saved"}) << "the player is told";
    // Exactly one line after two frames: a failed write is not tried again by itself.
    EXPECT_EQ(engine::Log::count("error: the screenshot \"" + blocked +
                                 "/stackScreenshot.png\" could not be saved; "
                                 "nothing is shared"),
              1);
    EXPECT_TRUE(scene->find("ShareManager"));  // the game goes on
    share->share();                            // and a later share works once the folder does
    // Still in time although share() was already called, because the folder is looked up when the
    // frame is drawn.
    engine::DataFolder::set(dir.path + "/data #1");
    frames(1);
    EXPECT_EQ(engine::ShareSheet::shownCount(), 1);
}

TEST_F(ShareManagerTest, NoDataFolderSharesNothing) {
    engine::DataFolder::set("");
    share->share();
    frames(2);
    EXPECT_EQ(engine::ShareSheet::shownCount(), 0);
    // Logged as a warning, whereas a folder that cannot be written is an error.
    EXPECT_TRUE(engine::Log::contains("warning: there is no data folder to save the screenshot in; nothing is shared"));
}

TEST_F(ShareManagerTest, AFileThatNeverDecodesIsGivenUpAfterAFewFrames) {
    int reads = 0;
    // An empty picture is what counts as not decoded; the counter shows how often the file was
    // tried.
    NativeShare::readBack = [&](const std::string&) {
        ++reads;
        return engine::Picture{};
    };
    share->share();
    // The limit has to be reached within these 20 frames, and the reading must stop exactly there.
    frames(20);
    EXPECT_EQ(reads, NativeShare::kReadBackTries);
    EXPECT_EQ(engine::ShareSheet::shownCount(), 0);
    EXPECT_TRUE(engine::Log::contains("warning: the screenshot \"" + file() +
                                      "\" does not read back as a picture; nothing is shared"));
    // A file that decodes late is still shared.
    reads = 0;
    // The first two reads come back empty and the third loads the real file, so this needs a limit
    // of at least three tries.
    NativeShare::readBack = [&](const std::string& path) {
        return ++reads < 3 ? engine::Picture{} : engine::FrameCapture::loadPng(path);
    };
    share->share();
    frames(5);
    EXPECT_EQ(engine::ShareSheet::shownCount(), 1);
}

}  // namespace
