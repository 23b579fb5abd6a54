// Cost of the warp engine per stereo frame beside its literal reference, in one process
// and in the same iterations, so that both see the same machine: the defaults, the most
// expensive settings, grains of two samples, a room-size change every block, a room too
// small for grouped reverb samples, and silence after the tail has died away.
//
// Times are the thread's processor time. Counters: fast_ns and literal_ns (nanoseconds per
// stereo frame), vs_literal (how many times faster the engine is), realtime_x (the
// engine's speed against real time at 44.1 kHz); the silent scenario adds active_ns and
// vs_active (an engine at the defaults on noise, measured alongside, and how many times
// cheaper the silent one is). Medians over runs on one core:
//   taskset -c 3 warpfx_engine_bench --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/denormal_guard.h"
#include "engine/warp_engine.h"
#include "tests/engine/literal_engine.h"

namespace {

constexpr int32_t kBlock = 512;
constexpr double kSampleRate = 44100.0;
// Blocks per iteration: the engine's run is long enough that reading the clock weighs
// nothing; the reference, ten or more times slower, runs fewer.
constexpr int kFastBlocks = 32;
constexpr int kLiteralBlocks = 4;
// An engine passing over silence is tens of times cheaper again, and reading the thread's
// clock can take a microsecond (a system call in some virtual machines).
constexpr int kSilentBlocks = 512;

struct Implementation {
    void (*setup)(WarpEngineParams*, WarpEngine*);
    void (*processReplacing)(const float*, const float*, float*, float*, int32_t, WarpEngine*);
};

const Implementation kFast{warpEngineSetup, warpEngineProcessReplacing};
const Implementation kLiteral{literal::setup, literal::processReplacing};

const WarpEngineParams kDefaults{0.2f, 0.35f, 0.0f, 0.25f, 0.36f};
const WarpEngineParams kMostExpensive{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
const WarpEngineParams kWarpZero{0.0f, 1.0f, 1.0f, 1.0f, 0.0f};
const WarpEngineParams kSmallRoom{0.2f, 0.35f, 0.0f, 0.25f, 0.03f};

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Block {
    std::vector<float> inL, inR, outL, outR;

    explicit Block(float level) : inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> sample(-level, level);
        for (int32_t i = 0; i < kBlock; ++i) {
            inL[i] = sample(random);
            inR[i] = sample(random);
        }
    }
};

struct Engine {
    std::unique_ptr<WarpEngine> state{new WarpEngine{}};
    const Implementation* impl;
    WarpEngineParams params;
    bool roomChangeEveryBlock = false;
    double seconds = 0.0;
    double frames = 0.0;

    Engine(const Implementation& implementation, WarpEngineParams settings)
        : impl(&implementation), params(settings)
    {
        WarpEngineParams zero{};
        impl->setup(&zero, state.get());
        setUp();
    }
    void setUp()
    {
        WarpEngineParams copy = params;
        impl->setup(&copy, state.get());
    }
    void run(Block& block)
    {
        if (roomChangeEveryBlock) {
            params.roomSize = params.roomSize == 0.36f ? 0.37f : 0.36f;
            setUp();
        }
        impl->processReplacing(block.inL.data(), block.inR.data(), block.outL.data(),
                               block.outR.data(), kBlock, state.get());
        benchmark::DoNotOptimize(block.outL.data());
        benchmark::DoNotOptimize(block.outR.data());
    }
    void timed(Block& block, int blocks)
    {
        const double start = threadSeconds();
        for (int b = 0; b < blocks; ++b)
            run(block);
        seconds += threadSeconds() - start;
        frames += static_cast<double>(blocks) * kBlock;
    }
    double nsPerFrame() const { return seconds * 1e9 / frames; }
};

void report(benchmark::State& state, const Engine& fast, const Engine& literal)
{
    state.counters["fast_ns"] = fast.nsPerFrame();
    state.counters["literal_ns"] = literal.nsPerFrame();
    state.counters["vs_literal"] = literal.nsPerFrame() / fast.nsPerFrame();
    state.counters["realtime_x"] = 1e9 / kSampleRate / fast.nsPerFrame();
}

// Settings held over a noise input (with the room size changed before every block when
// asked); both engines are warmed up past the grain length's glide first.
void active(benchmark::State& state, WarpEngineParams params, bool roomChangeEveryBlock)
{
    const DenormalGuard guard;
    Engine fast(kFast, params);
    Engine literal(kLiteral, params);
    fast.roomChangeEveryBlock = literal.roomChangeEveryBlock = roomChangeEveryBlock;
    Block noise(0.5f);
    for (int i = 0; i < 4; ++i) {
        fast.run(noise);
        literal.run(noise);
    }
    for (auto _ : state) {
        const double before = fast.seconds;
        fast.timed(noise, kFastBlocks);
        literal.timed(noise, kLiteralBlocks);
        state.SetIterationTime(fast.seconds - before);
    }
    report(state, fast, literal);
}

// Loud input, then silence until the state has decayed to exact zeros: what an instance
// on a silent track settles to.
std::unique_ptr<WarpEngine> decayedToZero()
{
    const DenormalGuard guard;
    Engine engine(kFast, kDefaults);
    Block loud(1.0f);
    Block silence(0.0f);
    for (int i = 0; i < 100; ++i)
        engine.run(loud);
    const auto* lines = reinterpret_cast<const unsigned char*>(&engine.state->reverb.lineA[0]);
    const size_t bytes = sizeof(float) * 2 * kRoomReverbLineSize;
    auto anyNonZero = [&] {
        for (size_t i = 0; i < bytes; i += sizeof(float)) {
            float v;
            std::memcpy(&v, lines + i, sizeof v);
            if (v != 0.0f)
                return true;
        }
        return false;
    };
    while (anyNonZero()) {
        for (int i = 0; i < 100; ++i)
            engine.run(silence);
    }
    for (int i = 0; i < 100; ++i)
        engine.run(silence);
    return std::move(engine.state);
}

void silentAfterTail(benchmark::State& state)
{
    const DenormalGuard guard;
    const std::unique_ptr<WarpEngine> decayed = decayedToZero();
    Engine fast(kFast, kDefaults);
    Engine literal(kLiteral, kDefaults);
    std::memcpy(fast.state.get(), decayed.get(), sizeof(WarpEngine));
    std::memcpy(literal.state.get(), decayed.get(), sizeof(WarpEngine));
    Engine busy(kFast, kDefaults);
    Block silence(0.0f);
    Block noise(0.5f);
    for (int i = 0; i < 4; ++i)
        busy.run(noise);
    for (auto _ : state) {
        const double before = fast.seconds;
        fast.timed(silence, kSilentBlocks);
        literal.timed(silence, kLiteralBlocks);
        busy.timed(noise, kFastBlocks);
        state.SetIterationTime(fast.seconds - before);
    }
    report(state, fast, literal);
    state.counters["active_ns"] = busy.nsPerFrame();
    state.counters["vs_active"] = busy.nsPerFrame() / fast.nsPerFrame();
}

void registerAll()
{
    struct Scenario {
        const char* name;
        WarpEngineParams params;
        bool roomChangeEveryBlock;
    };
    const Scenario scenarios[] = {
        {"defaults", kDefaults, false},
        {"most_expensive", kMostExpensive, false},
        {"warp_zero", kWarpZero, false},
        {"room_change_every_block", kDefaults, true},
        {"small_room", kSmallRoom, false},
    };
    for (const Scenario& s : scenarios) {
        benchmark::RegisterBenchmark(s.name, [s](benchmark::State& state) {
            active(state, s.params, s.roomChangeEveryBlock);
        })->UseManualTime();
    }
    benchmark::RegisterBenchmark("silent_after_tail", silentAfterTail)->UseManualTime();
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
