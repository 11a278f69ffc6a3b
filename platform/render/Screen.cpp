/*
 * Keeps the drawable size per context, starting at 540 by 960 with version 0, so readers can store
 * the version and compare it later to notice a resize.
 */
#include "platform/render/Screen.h"

#include "platform/core/Context.h"

namespace engine {
namespace {
struct ScreenState {
    int width = 540;
    int height = 960;
    int version = 0;
};
ScreenState& screen() { return Context::current().part<ScreenState>(); }
}  // namespace

int Screen::width() { return screen().width; }
int Screen::height() { return screen().height; }
int Screen::sizeVersion() { return screen().version; }
void Screen::setSize(int width, int height) {
    ScreenState& s = screen();
    // Repeating the current size leaves the version unchanged.
    if (s.width == width && s.height == height) return;
    s.width = width;
    s.height = height;
    ++s.version;
}

}  // namespace engine
