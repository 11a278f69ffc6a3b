/*
 * Makes text of unknown content fit to show, in three ways: `quoted` escapes what does not fit,
 * `printable` drops it and `displayable` replaces it. All three walk the text with
 * `utf8SequenceLength`; where it gives 0 they deal with that single byte and try again at the
 * next, so one bad byte does not cost the valid characters after it.
 */
#include "platform/core/SafeText.h"

#include <fmt/format.h>

namespace engine {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

/// A C1 control (U+0080 to U+009F): some terminals take U+009B as the start of a command.
bool isC1(std::string_view sequence) {
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
           static_cast<unsigned char>(sequence[1]) < 0xA0;
}

/// U+202A to U+202E and U+2066 to U+2069, which reorder the text around them.
bool turnsDirection(std::string_view sequence) {
    if (sequence.size() != 3 || sequence[0] != '\xE2') return false;
    const auto second = static_cast<unsigned char>(sequence[1]), third = static_cast<unsigned char>(sequence[2]);
    return (second == 0x80 && third >= 0xAA && third <= 0xAE) || (second == 0x81 && third >= 0xA6 && third <= 0xA9);
}

void appendEscaped(std::string& out, char c) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
        out += "\\n";
    } else if (c == '\r') {
        out += "\\r";
    } else if (c == '\t') {
        out += "\\t";
    } else if (c == '"' || c == '\\') {
        // The backslash is escaped too, so a real line break and a backslash followed by n in the
        // text stay distinct.
        out += '\\';
        out += c;
    } else if (u < 0x20 || u >= 0x7F) {
        out += fmt::format("\\x{:02x}", u);
    } else {
        out += c;
    }
}

}  // namespace

// `at` must be below `text.size()`, since the first byte is read without a check; the loops of the
// callers ensure it.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return lead == 0 ? 0 : 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte: no overlongs, no surrogates
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 with a second byte below A0 would spell a value under U+0800, which fits in two
        // bytes; ED with A0 or more would begin a surrogate.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 needs at least 90 to reach U+10000, and F4 stops at 8F because F4 8F BF BF is
        // U+10FFFF, the last code point.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

std::string quoted(std::string_view text, std::size_t limit) {
    std::string out = "\"";
    const std::size_t end = text.size() > limit ? limit : text.size();
    std::size_t i = 0;
    while (i < end) {
        const std::size_t n = utf8SequenceLength(text, i);
        // With a limit of 2, an "a" followed by a two-byte character keeps only the "a", as the
        // second would end at byte 3; the note then gives the full size, 3 bytes.
        if (n > 1 && i + n > end) break;  // a character the cut would split is left out whole
        if (n > 1 && !isC1(text.substr(i, n))) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            // A C1 control comes through here byte by byte: for C2 9B the lead is escaped first,
            // then 9B alone starts no character and is escaped in the next round.
            appendEscaped(out, text[i]);
            ++i;
        }
    }
    out += '"';
    if (i < text.size()) out += fmt::format("... ({} bytes)", text.size());
    return out;
}

std::string printable(std::string_view text, std::size_t maxCharacters) {
    std::string kept;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size() && characters < maxCharacters;) {
        const std::size_t n = utf8SequenceLength(text, i);
        if (n == 0) {  // not UTF-8: the byte is dropped
            ++i;
            continue;
        }
        const std::string_view sequence = text.substr(i, n);
        const auto lead = static_cast<unsigned char>(text[i]);
        if ((n > 1 || (lead >= 0x20 && lead != 0x7F)) && !isC1(sequence) && !turnsDirection(sequence)) {
            kept.append(sequence);
            // Only kept characters count: "a", a tab and "b" with a maximum of 2 still give "ab".
            ++characters;
        }
        i += n;
    }
    return kept;
}

std::string displayable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = utf8SequenceLength(text, i); n > 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            // One mark per bad byte: a text ending in E2 82, a three-byte character cut short,
            // ends in two marks.
            out.append(kReplacement);
            ++i;
        }
    }
    return out;
}

}  // namespace engine
