#include "app/Report.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>

#include "app/RunReport.h"
#include "app/ScreensReport.h"
#include "app/ServicesReport.h"
#include "app/SettingsReport.h"
#include "app/ShopReport.h"
#include "game/Difficulty.h"
#include "game/ScoreHandler.h"
#include "game/VerdaxGameManager.h"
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
    return "unknown";
}

json prefsSection() {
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

}  // namespace

json FrameTimings::summary() const {
    if (cpuMs.empty()) return json{{"frameCpuMsMean", 0.0}, {"frameCpuMsP99", 0.0}, {"frameCpuMsMax", 0.0}};
    std::vector<double> sorted = cpuMs;
    std::sort(sorted.begin(), sorted.end());
    const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    const std::size_t p99 =
        std::min(sorted.size() - 1, static_cast<std::size_t>(static_cast<double>(sorted.size()) * 0.99));
    return json{{"frameCpuMsMean", mean}, {"frameCpuMsP99", sorted[p99]}, {"frameCpuMsMax", sorted.back()}};
}

json buildReport(engine::Scene& scene, std::int64_t frames, const FrameTimings& timings) {
    json r;
    r["frames"] = frames;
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
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        error = "cannot write the report " + path;
        return false;
    }
    out << report.dump(2) << '\n';
    out.flush();
    if (!out) {
        error = "writing the report " + path + " failed";
        return false;
    }
    return true;
}
