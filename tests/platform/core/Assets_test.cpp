/*
 * Checks the order in which the search for the assets folder tries its places, and what it reports
 * when none will do. Each test lays out folders under a temporary root and passes the path of a
 * binary inside it, with or without a value for the variable. The result carries both the folder
 * chosen and the list of those tried.
 */
#include "platform/core/Assets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/prefs_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Assets;

// A prefix laid out as an install or a build tree would be; a folder holds assets once it has the logo.
class AssetSearchTest : public ::testing::Test {
protected:
    test::PrefsTempDir root;
    // Only the path matters, as no file is created there. It is declared after root because its
    // initializer reads root.path.
    fs::path binary = fs::path(root.path) / "bin" / "verdax-skies";
    fs::path at(const std::string& relative) const { return fs::path(root.path) / relative; }
    void withAssets(const std::string& relative) const {
        fs::create_directories(at(relative));
        std::ofstream(at(relative) / "logo.svg") << "<svg/>";
    }
};

TEST_F(AssetSearchTest, TheInstalledFolderWinsThenTheVariableThenTheBuildTree) {
    struct Case {
        const char* story;
        std::vector<std::string> folders;  ///< those that hold assets
        bool variableSet;
        std::string expected;
    };
    const std::string extra = "elsewhere/assets";
    // Each case leaves out the folder that won the case before, so the next one in the order has
    // to be found.
    const Case cases[] = {
        {"installed beside the binary",
         {"share/verdax-skies", extra, "bin/assets", "assets"},
         true,
         "share/verdax-skies"},
        {"a copied binary told where they are", {extra, "bin/assets"}, true, extra},
        {"a build tree: next to the game", {"bin/assets", "assets"}, false, "bin/assets"},
        {"a build tree: one folder above a test program", {"assets"}, false, "assets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        // Folders left from an earlier case could win: the installed one of the first case would
        // hide the variable's folder in the second.
        fs::remove_all(root.path);
        fs::create_directories(root.path);
        for (const auto& f : c.folders) withAssets(f);
        // A named string, so that the pointer passed to search stays valid during the call.
        const std::string variable = at(extra).string();
        const auto found = Assets::search(binary, c.variableSet ? variable.c_str() : nullptr);
        EXPECT_EQ(found.directory, at(c.expected).string());
    }
}

TEST_F(AssetSearchTest, AFolderWithoutThePicturesIsPassedOver) {
    fs::create_directories(at("share/verdax-skies"));  // left behind by an uninstall, say
    withAssets("bin/assets");
    EXPECT_EQ(Assets::search(binary, nullptr).directory, at("bin/assets").string());
}

TEST_F(AssetSearchTest, FindingNoneNamesEveryFolderTriedInOrder) {
    const auto found = Assets::search(binary, "/nowhere/assets");
    EXPECT_EQ(found.directory, "");
    const auto q = [](const fs::path& p) {
        std::string s = p.string();
        s.insert(s.begin(), '"');
        return s + '"';
    };
    EXPECT_EQ(found.lookedIn(),
              q(at("share/verdax-skies")) + ", \"/nowhere/assets\", " + q(at("bin/assets")) + ", " + q(at("assets")));
    // An empty variable counts as unset.
    EXPECT_EQ(Assets::search(binary, "").looked.size(), 3u);
}

}  // namespace
