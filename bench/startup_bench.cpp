// A cold start of the built game, measured from outside: a fresh data folder each time, from the moment the
// process is spawned to the line the game logs once its first frame is done, and on to its exit. Goal: the
// first frame within 100 ms. The game is the one of this build tree (one folder up), or the binary that
// VERDAX_STARTUP_GAME names, to set another build beside it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path gameBinary() {
    if (const char* named = std::getenv("VERDAX_STARTUP_GAME"); named && *named) return named;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "verdax-skies";
}

/// One run of the game: seconds to the end of its first frame and to its exit, its peak memory in KiB.
struct ColdStart {
    double firstFrame = -1.0;
    double exited = -1.0;
    long peakKib = 0;
    int status = -1;
};

ColdStart startOnce(const fs::path& binary, const std::vector<std::string>& extra) {
    ColdStart run;
    char folder[] = "/tmp/verdax-startup-XXXXXX";
    if (!mkdtemp(folder)) return run;
    std::vector<std::string> args{binary.string(), "--headless", "--frames", "1", "--verbose", "--data-dir", folder};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int err[2];
    if (pipe2(err, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, err[1], STDERR_FILENO);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    close(err[1]);
    if (spawned == 0) {
        // With --verbose the game's log lines come on stderr as they are written.
        const std::string done = "Verdax Skies ended after 1 frames";
        std::string seen;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(err[0], buffer, sizeof buffer)) > 0) {
            seen.append(buffer, static_cast<std::size_t>(n));
            if (run.firstFrame < 0 && seen.find(done) != std::string::npos)
                run.firstFrame = std::chrono::duration<double>(Clock::now() - start).count();
        }
        rusage usage{};
        wait4(pid, &run.status, 0, &usage);
        run.exited = std::chrono::duration<double>(Clock::now() - start).count();
        run.peakKib = usage.ru_maxrss;
    }
    close(err[0]);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return run;
}

void coldStart(benchmark::State& state, const std::vector<std::string>& extra) {
    const fs::path binary = gameBinary();
    if (!fs::exists(binary)) {
        state.SkipWithError(("no game at " + binary.string()).c_str());
        return;
    }
    double exited = 0.0, peak = 0.0;
    for (auto _ : state) {
        const ColdStart run = startOnce(binary, extra);
        if (run.firstFrame < 0 || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
            state.SkipWithError("the game did not run its frame and exit cleanly");
            return;
        }
        state.SetIterationTime(run.firstFrame);
        exited += run.exited;
        peak += static_cast<double>(run.peakKib);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["exit_ms"] = exited / runs * 1000.0;
    state.counters["peak_MiB"] = peak / runs / 1024.0;
}

// Iteration time: spawn to the end of the first frame. exit_ms: spawn to exit.
void BM_ColdStartToFirstFrame(benchmark::State& state) { coldStart(state, {}); }
BENCHMARK(BM_ColdStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

void BM_ColdStartAutopilot(benchmark::State& state) { coldStart(state, {"--autopilot", "--seed", "1"}); }
BENCHMARK(BM_ColdStartAutopilot)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
