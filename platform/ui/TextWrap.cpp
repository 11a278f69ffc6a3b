/*
 * Breaks text into lines and shortens lines with an ellipsis, knowing widths only through the
 * caller's measure function. wrapText cuts the text at newlines and wrapParagraph fills lines word
 * by word, handing a word too wide for a line to breakWord or to ellipsize. Both of these step
 * through the text with charLength, so a cut does not fall inside a UTF-8 character.
 */
#include "platform/ui/TextWrap.h"

#include <algorithm>
#include <sstream>

namespace engine {
namespace {

const char* const kEllipsis = "\u2026";

/// Length in bytes of the UTF-8 character that starts at `at`.
std::size_t charLength(const std::string& s, std::size_t at) {
    const auto c = static_cast<unsigned char>(s[at]);
    // The high bits of the first byte give the length: 0xE2 shifted right by four is 0xE, so three
    // bytes. A stray continuation byte counts as one, so the callers' loops always move on.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    while (n > 1 && at + n > s.size()) --n;  // a cut-off character counts byte by byte
    return n;
}

/// Splits a word wider than the line into pieces that fit, at least one character each.
std::vector<std::string> breakWord(const std::string& word, float maxWidth, const MeasureText& measure) {
    std::vector<std::string> pieces;
    std::string piece;
    for (std::size_t at = 0; at < word.size();) {
        const std::size_t n = charLength(word, at);
        const std::string next = piece + word.substr(at, n);
        // An empty piece is never closed, so a character too wide on its own still becomes a piece
        // instead of leaving an empty one before it.
        if (!piece.empty() && measure(next) > maxWidth) {
            pieces.push_back(piece);
            piece = word.substr(at, n);
        } else {
            piece = next;
        }
        at += n;
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

/// The characters of a line, each as its bytes.
std::vector<std::string> charactersOf(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < s.size();) {
        const std::size_t n = charLength(s, at);
        out.push_back(s.substr(at, n));
        at += n;
    }
    return out;
}

std::string joined(const std::vector<std::string>& chars, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) out += chars[i];
    return out;
}

void trimEnd(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

void trimStart(std::string& s) { s.erase(0, std::min(s.find_first_not_of(' '), s.size())); }

/// The line kept to `kept` of its characters around the ellipsis.
std::string shortenedTo(const std::vector<std::string>& chars, std::size_t kept, Ellipsis where) {
    // In the middle case the front gets the odd character: of "abcdefgh" with 5 kept, head is 3
    // and the result is "abc…gh".
    const std::size_t head = where == Ellipsis::end ? kept : where == Ellipsis::start ? 0 : (kept + 1) / 2;
    std::string front = joined(chars, 0, head);
    std::string back = joined(chars, chars.size() - (kept - head), chars.size());
    trimEnd(front);
    trimStart(back);
    return front + kEllipsis + back;
}

void wrapParagraph(const std::string& paragraph, float maxWidth, const MeasureText& measure, LongWord longWords,
                   std::vector<std::string>& out) {
    std::istringstream words(paragraph);
    std::string word, line;
    bool any = false;
    while (words >> word) {
        any = true;
        std::string joined = line;
        if (!joined.empty()) joined += ' ';
        joined += word;
        if (measure(joined) <= maxWidth) {
            line = joined;
            continue;
        }
        if (!line.empty()) out.push_back(line);
        line.clear();
        if (measure(word) <= maxWidth) {
            line = word;
            continue;
        }
        if (longWords == LongWord::shortened) {
            line = ellipsize(word, maxWidth, measure, Ellipsis::middle);
            continue;
        }
        std::vector<std::string> pieces = breakWord(word, maxWidth, measure);
        // The last piece stays open so that the next words can join it. There is always one,
        // because >> does not yield an empty word.
        line = pieces.back();
        pieces.pop_back();
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    // A paragraph without words still gives one empty line, which is how blank lines survive.
    if (!line.empty() || !any) out.push_back(line);
}

}  // namespace

std::vector<std::string> wrapText(const std::string& text, float maxWidth, const MeasureText& measure,
                                  LongWord longWords) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        wrapParagraph(text.substr(start, end == std::string::npos ? std::string::npos : end - start), maxWidth, measure,
                      longWords, out);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

std::string ellipsize(const std::string& line, float maxWidth, const MeasureText& measure, Ellipsis where) {
    if (measure(line) <= maxWidth) return line;
    const std::vector<std::string> chars = charactersOf(line);
    // The most characters that fit, found by halving: a wider line never keeps more.
    std::size_t fits = 0, tooMany = chars.size();
    // tooMany starts at the full length, already too wide; fits starts at 0 without being
    // measured, hence the check after the loop. With ten characters of equal width and room for
    // six, ellipsis included, mid runs through 5, 7 and 6, and fits ends at 5.
    while (tooMany - fits > 1) {
        const std::size_t mid = (fits + tooMany) / 2;
        (measure(shortenedTo(chars, mid, where)) <= maxWidth ? fits : tooMany) = mid;
    }
    std::string out = shortenedTo(chars, fits, where);
    return measure(out) <= maxWidth ? out : std::string();
}

}  // namespace engine
