// Cost of the store's calls on a real file: the game writes a record the moment it changes, on
// the main thread, so one committed write must stay far below a frame (goal: under 50 us).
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
    for (auto _ : state) PrefsStore::setInt("HIGHSCORE", ++score);
}
BENCHMARK(setIntCommitted);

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
        PrefsStore::Transaction purchase;
        PrefsStore::setString("BOUGHTITEMS", "starter,jet,glider");
        PrefsStore::setInt("SPECIALPOINTS", --coins);
    }
}
BENCHMARK(purchaseTransaction);

}  // namespace

BENCHMARK_MAIN();
