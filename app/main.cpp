#include <cstdio>
#include <exception>

#include "app/Game.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    ParseResult parsed;
    try {
        parsed = parseOptions(argc, argv);
    } catch (const std::exception& e) {
        // A fault of ours while reading the command line still ends as a bad command line, not an abort.
        std::fprintf(stderr, "verdax-skies: cannot read the command line: %s\n", e.what());
        return 2;
    }
    if (!parsed.options) {
        std::fprintf(parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
        return parsed.exitCode;
    }
    try {
        Game game(std::move(*parsed.options));
        return game.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "verdax-skies: %s\n", e.what());
        return 1;
    }
}
