#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// A `limit` for quoted() that keeps any path the system takes whole.
constexpr std::size_t kWholePath = 4096;

/// `text` in double quotes for a one-line message, the one way every outside text (a stored value, a path,
/// a name) reaches the log or the terminal: control characters (C0, DEL and C1) and bytes that are not
/// well-formed UTF-8 escaped (\n, \t, \xNN), cut to `limit` bytes of the original (never inside a
/// character) with "..." after, so that no input can split or flood a log line or command the terminal.
std::string quoted(std::string_view text, std::size_t limit = 80);

/// `text` fit to show and store as a name: well-formed UTF-8 with no control characters (C0, DEL, C1) and
/// none of the marks that turn the writing direction; whatever else is dropped, and it is cut to at most
/// `maxCharacters` characters.
std::string printable(std::string_view text, std::size_t maxCharacters);

/// The length in bytes of the well-formed UTF-8 character at `at` (no overlong forms, no surrogates), or 0
/// for a byte that starts none and for NUL.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

/// `text` as valid UTF-8 for showing or reporting: every byte that is not part of a well-formed sequence,
/// and every NUL, becomes U+FFFD. Stored texts stay as they are; this is for their readers.
std::string displayable(std::string_view text);

}  // namespace engine
