// Cost of the store's calls on a real file: a write is kept in memory and the frame's writes reach the
// file in one commit at its end, on the main thread, so a frame's commit must stay far below a frame
// (goal: under 50 us), however many writes it holds.
#include <benchmark/benchmark.h>

#include "platform/core/Context.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/support/prefs_temp_dir.h"

namespace {

using engine::PrefsStore;

/// A store file in a fresh folder under /tmp for the length of one benchmark.
struct FileStore {
    FileStore() {
        engine::Log::setQuiet(true);
        if (!PrefsStore::open(dir.file("prefs.sqlite"))) throw std::runtime_error("cannot open the store");
    }
    ~FileStore() { PrefsStore::close(); }
    engine::Context context;  // the store's connection lives in it
    test::PrefsTempDir dir;
};

void setIntCommitted(benchmark::State& state) {
    FileStore store;
    std::int32_t score = 0;
    for (auto _ : state) {
        PrefsStore::setInt("HIGHSCORE", ++score);
        PrefsStore::endFrame();
    }
}
BENCHMARK(setIntCommitted);

/// A frame of 500 explosions: the score moves 500 times, then the frame's one commit.
void frameOf500Writes(benchmark::State& state) {
    FileStore store;
    std::int32_t score = 0;
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) PrefsStore::setInt("LIFETIMESCORE", ++score);
        PrefsStore::endFrame();
    }
}
BENCHMARK(frameOf500Writes);

void getInt(benchmark::State& state) {
    FileStore store;
    PrefsStore::setInt("HIGHSCORE", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(PrefsStore::getInt("HIGHSCORE"));
}
BENCHMARK(getInt);

void purchaseTransaction(benchmark::State& state) {
    FileStore store;
    std::int32_t coins = 1000000;
    for (auto _ : state) {
        {
            PrefsStore::Transaction purchase;
            PrefsStore::setString("BOUGHTITEMS", "starter,jet,glider");
            PrefsStore::setInt("SPECIALPOINTS", --coins);
        }
        PrefsStore::endFrame();
    }
}
BENCHMARK(purchaseTransaction);

}  // namespace

BENCHMARK_MAIN();
