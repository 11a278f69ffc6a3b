#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// A `limit` for quoted() that keeps any path the system takes whole.
constexpr std::size_t kWholePath = 4096;

/// `text` in double quotes for a one-line message: control characters escaped (\n, \t, \xNN), cut to
/// `limit` bytes of the original with "..." after, so that no input can split or flood a log line.
std::string quoted(std::string_view text, std::size_t limit = 80);

/// The length in bytes of the well-formed UTF-8 character at `at` (no overlong forms, no surrogates), or 0
/// for a byte that starts none and for NUL.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

/// `text` as valid UTF-8 for showing or reporting: every byte that is not part of a well-formed sequence,
/// and every NUL, becomes U+FFFD. Stored texts stay as they are; this is for their readers.
std::string displayable(std::string_view text);

}  // namespace engine
