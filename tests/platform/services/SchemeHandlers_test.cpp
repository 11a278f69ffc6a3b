/*
 * Checks how a URL scheme's handler is found among the desktop files on Linux. The fixture points
 * the XDG variables into a temporary folder, and each case writes one file there and asks whether
 * the scheme is claimed. The last test takes the variables away and looks at the default folder
 * list instead.
 */
#include "platform/services/SchemeHandlers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/prefs_temp_dir.h"

namespace {

namespace fs = std::filesystem;

/// The XDG variables pointed at a fresh home and one system data folder.
class SchemeHandlersTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", (dir.path + "/home").c_str(), 1);
        // The list is separated by colons, and its first folder is never created, so the search
        // has to get past a missing folder to reach the system one.
        setenv("XDG_DATA_DIRS", (dir.path + "/missing:" + dir.path + "/system").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_DATA_DIRS");
    }
    void write(const std::string& name, const std::string& content) {
        const fs::path file = dir.path + "/" + name;
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the search reads it.
        std::ofstream(file) << content;
    }
    test::PrefsTempDir dir;
};

TEST_F(SchemeHandlersTest, ADesktopEntryOrItsCacheMustClaimTheWholeSchemeInAnySearchedFolder) {
    struct Case {
        const char* what;
        const char* file;
        const char* content;
        bool claimed;
    };
    // Near misses matter as much as hits: appstreamer begins with the wanted scheme, and
    // X-MimeType ends with the wanted key, so a plain substring search would wrongly accept both.
    const std::vector<Case> cases = {
        {"an entry among other types", "system/applications/centre.desktop",
         "[Desktop Entry]\nName=Centre\nMimeType=text/plain;x-scheme-handler/appstream;\n", true},
        {"the last type without its semicolon", "system/applications/centre.desktop",
         "[Desktop Entry]\nMimeType=x-scheme-handler/appstream\n", true},
        {"an entry in a subfolder", "system/applications/kde/centre.desktop",
         "[Desktop Entry]\nMimeType=x-scheme-handler/appstream;\n", true},
        {"the player's own entry", "home/applications/centre.desktop",
         "[Desktop Entry]\nMimeType=x-scheme-handler/appstream;\n", true},
        {"the cache", "system/applications/mimeinfo.cache",
         "[MIME Cache]\nx-scheme-handler/appstream=org.example.Centre.desktop;\n", true},
        {"a cache line naming no entry", "system/applications/mimeinfo.cache",
         "[MIME Cache]\nx-scheme-handler/appstream=\n", false},
        {"a longer scheme", "system/applications/centre.desktop",
         "[Desktop Entry]\nMimeType=x-scheme-handler/appstreamer;\n", false},
        {"another key", "system/applications/centre.desktop",
         "[Desktop Entry]\nX-MimeType=x-scheme-handler/appstream;\n", false},
        {"not a desktop entry", "system/applications/centre.txt", "MimeType=x-scheme-handler/appstream;\n", false},
        {"outside the searched folders", "other/applications/centre.desktop",
         "[Desktop Entry]\nMimeType=x-scheme-handler/appstream;\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the folder so that an entry from an earlier case cannot answer for this one. The
        // answer must also come from the files as they are now, since one process asks about the
        // same scheme every time.
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        write(c.file, c.content);
        EXPECT_EQ(engine::SchemeHandlers::has("appstream"), c.claimed);
    }
}

TEST_F(SchemeHandlersTest, WithoutTheVariablesTheStandardFoldersAreSearched) {
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
    const char* home = std::getenv("HOME");
    // Copied because the setenv below may invalidate the text that getenv pointed to. From then on
    // the pointer only tells whether HOME was set.
    const std::string homeWas = home ? home : "";
    setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(engine::SchemeHandlers::folders(),
              (std::vector<std::string>{"/home/pilot/.local/share/applications", "/usr/local/share/applications",
                                        "/usr/share/applications"}));
    // An unset HOME differs from an empty one, so it is removed again rather than set to an empty
    // string. TearDown does not touch it.
    if (home)
        setenv("HOME", homeWas.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
