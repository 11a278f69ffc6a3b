#pragma once
// A fuzz input read a piece at a time, shared by the targets that build files from it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

/// Reads the fuzz input a piece at a time; past its end, zeros and empty texts.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::string text() {
        const std::size_t n = std::min<std::size_t>(byte() % 24, size - std::min(at, size));
        std::string t(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return t;
    }
};

}  // namespace fuzz
