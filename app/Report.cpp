/*
 * Gathers the state of the scene and of the game's single instances into one JSON object and puts
 * it on disk as a whole. buildReport fills in the frame counts, score, difficulty and preferences
 * and takes the other sections from their own builders; writeReport cleans a copy of the result,
 * writes it to a temporary file and renames that over the target. The two share no state, so a
 * built report stays unchanged by writing it. A missing game manager or score handler yields
 * default values, not an error.
 */
#include "app/Report.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/RunReport.h"
#include "app/ScreensReport.h"
#include "app/ServicesReport.h"
#include "app/SettingsReport.h"
#include "app/ShopReport.h"
#include "game/rules/ScoreHandler.h"
#include "game/rules/VerdaxGameManager.h"
#include "game/settings/Difficulty.h"
#include "platform/core/SafeText.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/PrefsStore.h"

using nlohmann::json;

namespace {

const char* stateName(VerdaxGameManager::GameState s) {
    switch (s) {
        case VerdaxGameManager::GameState::menu:
            return "menu";
        case VerdaxGameManager::GameState::game:
            return "game";
        case VerdaxGameManager::GameState::gameover:
            return "gameover";
        case VerdaxGameManager::GameState::shop:
            return "shop";
    }
    // Reached only by a value outside the cases above; with no default label, compiler switch
    // warnings can point out a state added later.
    return "unknown";
}

json prefsSection() {
    // Starts as an object so that an empty store is reported as {} and not as null.
    json out = json::object();
    for (const auto& [key, value] : engine::PrefsStore::all())
        std::visit([&out, &key = key](const auto& v) { out[key] = v; }, value);
    return out;
}

json objectsSection(engine::Scene& scene) {
    json out = runCounts(scene);
    out["total"] = scene.objectCount();
    return out;
}

// Walks objects and arrays down to their strings and replaces these in place. Object keys are not
// touched; for them the replace handler of dump() deals with broken UTF-8.
void displayableTexts(json& value) {
    if (value.is_string()) {
        value = engine::displayable(value.get_ref<const std::string&>());
    } else if (value.is_structured()) {
        for (auto& item : value) displayableTexts(item);
    }
}

}  // namespace

json buildReport(engine::Scene& scene, std::int64_t frames, const FrameTimings& timings, std::int64_t deathFrame) {
    json r;
    r["frames"] = frames;
    r["deathFrame"] = deathFrame >= 0 ? json(deathFrame) : json(nullptr);
    const auto gm = VerdaxGameManager::instance;
    r["gameState"] = gm ? stateName(gm->gameState) : "none";
    const auto score = ScoreHandler::instance;
    r["score"] = score ? score->score : 0;
    r["records"] = score ? json{{"highScore", score->highScore},
                                {"lifetimeScore", score->lifetimeScore},
                                {"specialPoints", score->specialPoints},
                                {"numberOfGames", score->numberOfGames}}
                         : json::object();
    r["timeScale"] = engine::Time::timeScale();
    // The run's own difficulty, read when it started; the setting is what the next run will read.
    r["difficulty"] = {{"inPlay", Difficulty::name(Difficulty::current().level)},
                       {"setting", Difficulty::name(Difficulty::stored())}};
    r["prefs"] = prefsSection();
    r["objects"] = objectsSection(scene);
    // Const, so operator[] must not be given an absent key: runReport has to set every section
    // read below, even when there is nothing to report.
    const json run = runReport(scene);
    r["plane"] = run["plane"];
    r["indicators"] = run["indicators"];
    for (const char* key : {"wheel", "timer", "camera", "planes", "spawners"}) r[key] = run[key];
    r["shop"] = shopReport();
    r["services"] = servicesReport();
    r["timing"] = timings.summary();
    r["screens"] = screensReport(scene);
    r["settings"] = settingsReport();
    return r;
}

bool writeReport(const json& report, const std::string& path, std::string& error) {
    // Texts from the store, the leaderboard or the environment may be any bytes: the report stays whole,
    // with U+FFFD in place of broken sequences and NULs.
    json clean = report;
    displayableTexts(clean);
    const std::string text = clean.dump(2, ' ', false, json::error_handler_t::replace) + '\n';
    // Written beside the target and renamed over it: the report is complete or it is not there.
    const std::string temporary = path + ".tmp-" + std::to_string(getpid());
    // The process id keeps two processes with the same target apart, and the shared folder keeps
    // the rename within one file system.
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        error = "cannot write the report " + path + ": " + std::strerror(errno);
        return false;
    }
    // Stops at the first step that fails. The data must reach the disk before the rename, or a
    // crash could leave the final name on an incomplete file.
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0 &&
                         fsync(fileno(out)) == 0;
    // Saved here because fclose, which must run even after a failed write, may overwrite errno.
    const int writeError = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        error = "writing the report " + path + " failed: " + std::strerror(written ? errno : writeError);
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot put the report in place at " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
