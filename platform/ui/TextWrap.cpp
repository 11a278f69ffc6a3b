#include "platform/ui/TextWrap.h"

#include <sstream>

namespace engine {
namespace {

/// Length in bytes of the UTF-8 character that starts at `at`.
std::size_t charLength(const std::string& s, std::size_t at) {
    const auto c = static_cast<unsigned char>(s[at]);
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

void wrapParagraph(const std::string& paragraph, float maxWidth, const MeasureText& measure,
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
        std::vector<std::string> pieces = breakWord(word, maxWidth, measure);
        line = pieces.back();
        pieces.pop_back();
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    if (!line.empty() || !any) out.push_back(line);
}

}  // namespace

std::vector<std::string> wrapText(const std::string& text, float maxWidth, const MeasureText& measure) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        wrapParagraph(text.substr(start, end == std::string::npos ? std::string::npos : end - start), maxWidth, measure,
                      out);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

}  // namespace engine
