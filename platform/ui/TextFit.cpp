#include "platform/ui/TextFit.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextCache.h"
#include "platform/ui/TextWrap.h"

namespace engine {
namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    if (!text.empty() && text.back() == '\n') lines.emplace_back();
    return lines;
}

/// Widths in the element's local units, as the cache's font at one pixel size draws them.
MeasureText measureAt(TextCache& cache, int pixelSize, bool bold, float pixelScale) {
    return [&cache, pixelSize, bold, pixelScale](const std::string& s) {
        return static_cast<float>(cache.width(s, pixelSize, bold)) / pixelScale;
    };
}

float widest(const std::vector<std::string>& lines, const MeasureText& measure) {
    float w = 0.0f;
    for (const std::string& line : lines) w = std::max(w, measure(line));
    return w;
}

/// The largest pixel size, from `pixelSize` down to `smallest`, at which every line fits `width`.
int shrunkSize(const Text& text, const std::vector<std::string>& lines, float width, int pixelSize, float pixelScale,
               TextCache& cache) {
    const float w = widest(lines, measureAt(cache, pixelSize, text.bold, pixelScale));
    if (w <= width) return pixelSize;
    const int smallest = std::max(1, static_cast<int>(std::ceil(static_cast<float>(pixelSize) * text.minShrink)));
    // Widths grow about as the size does; the hinting of small sizes may need a step or two more.
    int size = std::max(smallest, static_cast<int>(static_cast<float>(pixelSize) * width / w));
    while (size > smallest && widest(lines, measureAt(cache, size, text.bold, pixelScale)) > width) --size;
    return size;
}

/// Drops the wrapped lines that the box's height cannot hold; the last one kept ends in an ellipsis.
void keepWhatFits(std::vector<std::string>& lines, float height, float skip, float width, const MeasureText& measure) {
    const auto room = static_cast<std::size_t>(std::max(1.0f, std::floor(height / skip)));
    if (lines.size() <= room) return;
    lines.resize(room);
    lines.back() = ellipsize(lines.back() + "\u2026", width, measure, Ellipsis::end);
}

}  // namespace

FittedText fitText(const Text& text, const Rect& box, float pixelScale, TextCache& cache) {
    FittedText out;
    out.pixelSize = std::clamp(static_cast<int>(std::lround(text.fontSize * pixelScale)), 1, 512);
    const bool middle = text.overflow == Text::Overflow::middleEllipsis;
    if (!(box.width > 0.0f)) {  // a box without a width sets no bound
        out.lines = splitLines(text.text);
        return out;
    }
    const MeasureText measure = measureAt(cache, out.pixelSize, text.bold, pixelScale);
    if (text.wordWrap) {
        out.lines = wrapText(text.text, box.width, measure, middle ? LongWord::shortened : LongWord::broken);
        const float skip = static_cast<float>(cache.lineSkip(out.pixelSize, text.bold)) / pixelScale;
        keepWhatFits(out.lines, box.height, skip, box.width, measure);
        return out;
    }
    out.lines = splitLines(text.text);
    if (text.overflow == Text::Overflow::shrink)
        out.pixelSize = shrunkSize(text, out.lines, box.width, out.pixelSize, pixelScale, cache);
    const MeasureText fitted = measureAt(cache, out.pixelSize, text.bold, pixelScale);
    const Ellipsis where = middle                                           ? Ellipsis::middle
                           : text.overflow == Text::Overflow::startEllipsis ? Ellipsis::start
                                                                            : Ellipsis::end;
    for (std::string& line : out.lines) line = ellipsize(line, box.width, fitted, where);
    return out;
}

}  // namespace engine
