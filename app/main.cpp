#include <cstdio>
#include <exception>
#include <optional>

#include "app/Game.h"
#include "app/Options.h"
#include "app/StopSignal.h"
#include "app/ToFrontSignal.h"
#include "platform/core/Assets.h"

namespace {

// Without its pictures the game would draw plain boxes: better to say where we looked and stop.
bool findAssets() {
    const engine::AssetSearch found = engine::Assets::search();
    if (found.directory.empty()) {
        std::fprintf(stderr,
                     "verdax-skies: no game assets found (looked in %s); set VERDAX_ASSETS to the folder that "
                     "holds them\n",
                     found.lookedIn().c_str());
        return false;
    }
    engine::Assets::setDirectory(found.directory);
    return true;
}

/// Runs one session after another while the player asks for one (a kept run to watch, then play again),
/// each as fresh as a start from the command line but for what one hands to the next: the data folder's
/// lock, the window and the sound device.
int runSessions(Session session) {
    Handover kept;
    int result = 0;  // a session's fault (records that could not be saved) is still the program's at its end
    for (;;) {
        std::optional<Session> next;
        {
            Game game(std::move(session), std::move(kept));
            if (const int code = game.run(); code != 0) result = code;
            next = game.takeNext();
            if (!next) return result;  // the last session closes everything in its own context
            kept = game.handOver();
        }
        session = std::move(*next);
    }
}

}  // namespace

int main(int argc, char** argv) {
    StopSignal::install();     // before anything else: a stop that comes early still ends the run in order
    ToFrontSignal::install();  // before the lock: a copy that holds it never dies of a second start's ask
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
    if (!findAssets()) return 2;
    try {
        return runSessions(Session{std::move(*parsed.options), {}});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "verdax-skies: %s\n", e.what());
        return 1;
    }
}
