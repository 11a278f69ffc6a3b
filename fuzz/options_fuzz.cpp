// Any command line (arguments split at NUL bytes): options, or exit code 0/2 with one message, never a crash.
// Paths are kept inside a scratch folder that is emptied after each run: the parser creates the data folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {

std::filesystem::path scratch() {
    static const std::filesystem::path dir = [] {
        char name[] = "/tmp/verdax-options-fuzz-XXXXXX";
        const std::filesystem::path made = mkdtemp(name);
        setenv("HOME", made.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        std::filesystem::current_path(made);
        return made;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path dir = scratch();
    std::vector<std::string> args{"verdax-skies"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    args.push_back(current);
    for (const std::string& a : args)
        if (a.find('/') != std::string::npos) return 0;  // nothing outside the scratch folder
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    const ParseResult r = parseOptions(static_cast<int>(argv.size()), argv.data());
    if (r.options ? r.exitCode != 0 : (r.exitCode != 0 && r.exitCode != 2)) std::abort();
    if (r.exitCode == 2 && (r.message.find('\n') != std::string::npos || r.message.size() > 1000)) std::abort();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry, ec);
    return 0;
}
