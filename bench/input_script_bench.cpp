// Cost of an input script: reading it before the first frame, and feeding it over the run. Both must grow
// in step with its events (ten times the events, about ten times the time), as a long recorded session
// is read before the game can start.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <string>

#include "platform/core/Context.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"

namespace {

using engine::InputScript;

const engine::Vec2 kArea{540.0f, 960.0f};
constexpr std::int64_t kEventsAFrame = 10;

/// A script of `events` pointer moves, ten a frame, with a key every so often due at a time.
std::string script(std::int64_t events) {
    std::string text = "[";
    for (std::int64_t i = 0; i < events; ++i) {
        const std::int64_t frame = i / kEventsAFrame;
        const double seconds = static_cast<double>(frame) / 60.0;
        if (i > 0) text += ",\n";
        text += i % 50 == 0
                    ? fmt::format(R"({{"time": {}, "type": "keydown", "key": "left"}})", seconds)
                    : fmt::format(R"({{"frame": {}, "type": "move", "x": {}, "y": 200}})", frame, 100 + i % 300);
    }
    return text + "]";
}

void parseScript(benchmark::State& state) {
    const std::string text = script(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(InputScript::parse(text, "bench.json", kArea));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(parseScript)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

/// Every frame of the run that the script spans, each fed its events.
void feedScript(benchmark::State& state) {
    engine::Context context;  // the input state the events go to
    const InputScript parsed = InputScript::parse(script(state.range(0)), "bench.json", kArea);
    const auto frames = static_cast<std::uint64_t>(state.range(0) / kEventsAFrame);
    for (auto _ : state) {
        InputScript s = parsed;
        for (std::uint64_t f = 0; f <= frames; ++f) {
            engine::Input::beginFrame();
            benchmark::DoNotOptimize(s.feed(f, static_cast<double>(f) / 60.0));
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(feedScript)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
