// Cost of the warp engine per stereo sample, for the engine and its literal reference in
// the same process, at the settings that matter: the defaults, the most expensive
// settings, a block right after a room-size change, and a silent tail after loud input.
//
// Counters: ns_per_sample, realtime_x (how many times faster than real time at 44.1 kHz),
// vs_literal (how many times faster than the reference at the same scenario, when that
// ran first), vs_defaults (cost relative to the same engine at the defaults).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/denormal_guard.h"
#include "engine/warp_engine.h"
#include "tests/engine/literal_engine.h"

namespace {

constexpr int32_t kBlock = 512;
constexpr double kSampleRate = 44100.0;

struct Implementation {
    const char* name;
    void (*setup)(WarpEngineParams*, WarpEngine*);
    void (*processReplacing)(const float*, const float*, float*, float*, int32_t, WarpEngine*);
};

const Implementation kFast{"fast", warpEngineSetup, warpEngineProcessReplacing};
const Implementation kLiteral{"literal", literal::setup, literal::processReplacing};

const WarpEngineParams kDefaults{0.2f, 0.35f, 0.0f, 0.25f, 0.36f};
const WarpEngineParams kMostExpensive{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

// Nanoseconds per sample measured so far, by implementation and scenario.
std::map<std::string, double>& measured()
{
    static std::map<std::string, double> results;
    return results;
}

struct Engine {
    std::unique_ptr<WarpEngine> state{new WarpEngine{}};
    const Implementation& impl;

    Engine(const Implementation& implementation, WarpEngineParams params) : impl(implementation)
    {
        WarpEngineParams zero{};
        impl.setup(&zero, state.get());
        impl.setup(&params, state.get());
    }
    void setUp(WarpEngineParams params) { impl.setup(&params, state.get()); }
};

struct Buffers {
    std::vector<float> inL, inR, outL, outR;

    explicit Buffers(float level) : inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> sample(-level, level);
        for (int32_t i = 0; i < kBlock; ++i) {
            inL[i] = sample(random);
            inR[i] = sample(random);
        }
    }
    void run(Engine& engine)
    {
        engine.impl.processReplacing(inL.data(), inR.data(), outL.data(), outR.data(), kBlock,
                                     engine.state.get());
        benchmark::DoNotOptimize(outL.data());
        benchmark::DoNotOptimize(outR.data());
    }
};

void report(benchmark::State& state, const Implementation& impl, const std::string& scenario,
            double seconds, double samples)
{
    const double ns = seconds * 1e9 / samples;
    measured()[std::string(impl.name) + "/" + scenario] = ns;
    state.counters["ns_per_sample"] = ns;
    state.counters["realtime_x"] = samples / kSampleRate / seconds;
    const auto literal = measured().find("literal/" + scenario);
    if (&impl == &kFast && literal != measured().end())
        state.counters["vs_literal"] = literal->second / ns;
    const auto defaults = measured().find(std::string(impl.name) + "/defaults");
    if (scenario != "defaults" && defaults != measured().end())
        state.counters["vs_defaults"] = ns / defaults->second;
}

using Clock = std::chrono::steady_clock;

// Settings held steady over a noise input; the engine is warmed up past its glide first.
void steady(benchmark::State& state, const Implementation& impl, WarpEngineParams params,
            const std::string& scenario)
{
    const DenormalGuard guard;
    Engine engine(impl, params);
    Buffers buffers(0.5f);
    for (int i = 0; i < 20; ++i)
        buffers.run(engine);
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        buffers.run(engine);
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        state.SetIterationTime(elapsed.count());
        seconds += elapsed.count();
    }
    report(state, impl, scenario, seconds, static_cast<double>(state.iterations()) * kBlock);
}

// Every block starts with a set-up to a new room size, which clears the reverb's lines.
void afterRoomSizeChange(benchmark::State& state, const Implementation& impl)
{
    const DenormalGuard guard;
    Engine engine(impl, kDefaults);
    Buffers buffers(0.5f);
    WarpEngineParams params = kDefaults;
    double seconds = 0.0;
    for (auto _ : state) {
        params.roomSize = params.roomSize == 0.36f ? 0.37f : 0.36f;
        const auto start = Clock::now();
        engine.setUp(params);
        buffers.run(engine);
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        state.SetIterationTime(elapsed.count());
        seconds += elapsed.count();
    }
    report(state, impl, "room_change", seconds, static_cast<double>(state.iterations()) * kBlock);
}

// Loud input, then silence run without flushing until the reverb's tail holds denormal
// numbers: the state every measured stretch of silence starts from.
const WarpEngine& decayedTail()
{
    static const std::unique_ptr<WarpEngine> tail = [] {
        Engine engine(kFast, kDefaults);
        Buffers loud(1.0f);
        Buffers silence(0.0f);
        for (int i = 0; i < 100; ++i)
            loud.run(engine);
        for (int i = 0; i < static_cast<int>(23 * kSampleRate / kBlock); ++i)
            silence.run(engine);
        return std::move(engine.state);
    }();
    return *tail;
}

void silentTail(benchmark::State& state, const Implementation& impl, bool flushDenormals,
                const std::string& scenario)
{
    // Long enough that restoring the decayed state before each stretch weighs nothing.
    constexpr int kBlocks = 256;
    Engine engine(impl, kDefaults);
    Buffers silence(0.0f);
    double seconds = 0.0;
    for (auto _ : state) {
        std::memcpy(engine.state.get(), &decayedTail(), sizeof(WarpEngine));
        const auto start = Clock::now();
        {
            std::optional<DenormalGuard> guard;
            if (flushDenormals)
                guard.emplace();
            for (int b = 0; b < kBlocks; ++b)
                silence.run(engine);
        }
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        state.SetIterationTime(elapsed.count());
        seconds += elapsed.count();
    }
    report(state, impl, scenario, seconds,
           static_cast<double>(state.iterations()) * kBlock * kBlocks);
}

void registerAll()
{
    for (const Implementation* impl : {&kLiteral, &kFast}) {
        const std::string prefix = impl->name;
        benchmark::RegisterBenchmark((prefix + "/defaults").c_str(), [impl](benchmark::State& s) {
            steady(s, *impl, kDefaults, "defaults");
        })->UseManualTime();
    }
    for (const Implementation* impl : {&kLiteral, &kFast}) {
        const std::string prefix = impl->name;
        benchmark::RegisterBenchmark((prefix + "/most_expensive").c_str(), [impl](benchmark::State& s) {
            steady(s, *impl, kMostExpensive, "most_expensive");
        })->UseManualTime();
    }
    for (const Implementation* impl : {&kLiteral, &kFast}) {
        const std::string prefix = impl->name;
        benchmark::RegisterBenchmark((prefix + "/room_change").c_str(), [impl](benchmark::State& s) {
            afterRoomSizeChange(s, *impl);
        })->UseManualTime();
    }
    for (const Implementation* impl : {&kLiteral, &kFast}) {
        const std::string prefix = impl->name;
        benchmark::RegisterBenchmark((prefix + "/silent_tail").c_str(), [impl](benchmark::State& s) {
            silentTail(s, *impl, true, "silent_tail");
        })->UseManualTime();
    }
    benchmark::RegisterBenchmark("fast/silent_tail_unflushed", [](benchmark::State& s) {
        silentTail(s, kFast, false, "silent_tail_unflushed");
    })->UseManualTime();
}

}  // namespace

int main(int argc, char** argv)
{
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
