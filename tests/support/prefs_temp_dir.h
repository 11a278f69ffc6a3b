#pragma once
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace test {

/// A fresh folder under /tmp, removed with everything in it when the test ends.
class PrefsTempDir {
public:
    PrefsTempDir() {
        char name[] = "/tmp/verdax-prefs-XXXXXX";
        if (!mkdtemp(name)) throw std::runtime_error("mkdtemp failed");
        path = name;
    }
    ~PrefsTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    PrefsTempDir(const PrefsTempDir&) = delete;
    PrefsTempDir& operator=(const PrefsTempDir&) = delete;

    std::string file(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

}  // namespace test
