// Any bytes as a replay: either a recording or Recording::Error with one short line, never a crash. Each input
// is read as it is and again with its checksum made right, so that the checks behind the checksum are reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/replay/Recording.h"

namespace {

void read(const std::string& bytes) {
    try {
        // What was read writes a file that reads back to the same bytes: nothing read is lost or made up.
        const std::string written = Recording::parse(bytes, "fuzz.vxr").serialize();
        if (Recording::parse(written, "written.vxr").serialize() != written) std::abort();
    } catch (const Recording::Error& e) {
        const std::string message = e.what();
        if (message.find('\n') != std::string::npos || message.size() > 1000) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    read(bytes);
    if (bytes.size() >= 4) {
        const std::uint32_t sum = Recording::checksum(bytes, bytes.size() - 4);
        for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>((sum >> (8 * i)) & 0xff);
        read(bytes);
    }
    return 0;
}
