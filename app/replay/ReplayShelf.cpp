/*
 * Stores a finished run's recording as the last one and, if it outscores the stored best, as the
 * best too. Each call to keep checks the folder, writes the last file, then compares scores. The
 * best score is read from disk on first need and held in memory afterwards, so later comparisons
 * don't load the file again.
 */
#include "app/replay/ReplayShelf.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/SafeText.h"

namespace fs = std::filesystem;

namespace {
std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}
}  // namespace

ReplayShelf::ReplayShelf(std::string dataDir) : dir_((fs::path(std::move(dataDir)) / kFolder).string()) {}

std::string ReplayShelf::lastPath() const { return (fs::path(dir_) / kLast).string(); }
std::string ReplayShelf::bestPath() const { return (fs::path(dir_) / kBest).string(); }

bool ReplayShelf::ready() {
    std::error_code ec;
    // A link in its place would carry the recordings out of the data folder.
    struct stat st {};
    // Makes one level only, so the data folder itself must already exist. When something is
    // already there, ec stays clear and the message below gives no system reason.
    if (::lstat(dir_.c_str(), &st) != 0) fs::create_directory(dir_, ec);
    // Looks again without following links, so a link to a real folder also gives false.
    const bool folder = ::lstat(dir_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (!folder && !complained_) {
        complained_ = true;
        engine::Log::error("the runs' recordings cannot be kept: " + engine::quoted(dir_, engine::kWholePath) +
                               " is not a folder of the game's" + (ec ? " (" + ec.message() + ")" : std::string()),
                           engine::Log::Audience::player);  // a link or a file in the way: theirs to move
    }
    return folder;
}

void ReplayShelf::setAside(const std::string& path, const std::string& why) {
    const std::string aside = path + ".unreadable-" + utcStamp();
    std::error_code ec;
    fs::rename(path, aside, ec);
    engine::Log::warning(why + (ec ? "; it stays where it is: " + ec.message()
                                   : "; set aside as " + engine::quoted(aside, engine::kWholePath)));
}

void ReplayShelf::readBest() {
    // Set before loading, so a missing or unreadable best is tried once per object, not on every
    // call.
    bestRead_ = true;
    std::error_code ec;
    // The link itself is examined, so a dangling one does not pass for a missing best.
    if (!fs::exists(fs::symlink_status(bestPath(), ec))) return;
    try {
        bestScore_ = Recording::load(bestPath()).outcome.score;
    } catch (const Recording::Error& e) {
        setAside(bestPath(), std::string(e.what()) + ": the best run's recording cannot be watched");
    }
}

std::optional<std::int64_t> ReplayShelf::bestScore() {
    if (!bestRead_) readBest();
    return bestScore_;
}

bool ReplayShelf::write(const std::string& bytes, const std::string& path) {
    if (const std::string error = Recording::saveBytes(bytes, path); !error.empty()) {
        engine::Log::error(error);
        return false;
    }
    return true;
}

bool ReplayShelf::keep(const std::string& run, std::int64_t score) {
    if (run.size() > Recording::kMaxBytes) {
        engine::Log::warning(
            "the run's recording is not kept: the session before its end is longer than a "
            "replay can be (" +
            std::to_string(Recording::kMaxBytes >> 20) + " MiB)");
        return false;
    }
    if (!ready()) return false;
    // A failure here is logged, and the best is still tried.
    write(run, lastPath());
    const std::optional<std::int64_t> best = bestScore();
    // With a best of 300, a run of 300 stops here and 301 goes on; with no best, any score does.
    if (best && score <= *best) return false;
    if (!write(run, bestPath())) return false;
    // Changed only after the write succeeds, so a failed one leaves later runs measured against
    // the old best.
    bestScore_ = score;
    engine::Log::info("The run of score " + std::to_string(score) +
                      " is the best recorded: " + engine::quoted(bestPath(), engine::kWholePath));
    return true;
}
