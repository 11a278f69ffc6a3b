/*
 * Sets the system clipboard through SDL and keeps the last copied text in the current context,
 * where lastCopied() reads it and a listener hears of it.
 */
#include "platform/services/Clipboard.h"

#include <SDL.h>

#include "platform/core/Context.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

struct State {
    std::string copied;
    std::function<void(const std::string&)> onCopied;
};

State& state() { return Context::current().part<State>(); }

}  // namespace

bool Clipboard::copy(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0) {
        Log::warning(std::string("the clipboard refused the text: ") + SDL_GetError());
        return false;
    }
    State& s = state();
    s.copied = text;
    // The listener runs from a copy, so it may replace itself through setOnCopied() while it runs.
    if (auto listener = s.onCopied) listener(text);
    return true;
}

std::string Clipboard::lastCopied() { return state().copied; }

void Clipboard::setOnCopied(std::function<void(const std::string&)> listener) {
    state().onCopied = std::move(listener);
}

}  // namespace engine
