#include "platform/render/FrameCapture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/prefs_temp_dir.h"

namespace {

namespace fs = std::filesystem;

engine::Picture grey() {
    engine::Picture p;
    p.width = 4;
    p.height = 2;
    p.pixels.assign(std::size_t{4} * 2 * 4, 128);
    return p;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A picture lands only in a file of its own: never through a link, at its place or at the place of the
// file it is first written to, and never in the place of a folder.
TEST(FrameCapture, APngIsNeverWrittenThroughALinkNorInThePlaceOfOne) {
    test::PrefsTempDir dir;
    const std::string victim = dir.file("notes.txt");
    std::ofstream(victim) << "kept";
    const std::string shot = dir.file("shot.png");
    struct Case {
        const char* what;
        std::string plantedAt;
        bool folder;
    };
    const Case cases[] = {
        {"a link at the picture's place", shot, false},
        {"a link where the picture is first written", shot + ".tmp-" + std::to_string(getpid()), false},
        {"a folder at the picture's place", shot, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.folder)
            fs::create_directory(c.plantedAt);
        else
            fs::create_symlink(victim, c.plantedAt);
        EXPECT_FALSE(engine::FrameCapture::savePng(grey(), shot));
        EXPECT_EQ(readFile(victim), "kept");
        EXPECT_TRUE(fs::is_symlink(c.plantedAt) || fs::is_directory(c.plantedAt)) << "what was there stays";
        fs::remove(c.plantedAt);
    }
    EXPECT_TRUE(engine::FrameCapture::savePng(grey(), shot)) << "and with the way clear it is written";
    EXPECT_EQ(engine::FrameCapture::loadPng(shot).width, 4);
}

}  // namespace
