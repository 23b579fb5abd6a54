// An hour of generated audio at 44.1 kHz through the effect, in blocks of 512 frames, with
// all five parameters stored before every block as a host's automation playback stores
// them. What it shows: every output sample finite, no allocation and no growth of the
// resident memory during the hour, and how much the slowest blocks cost against the
// median block (a denormal tail or a set-up that costs far more than a block of signal
// would show as a tall maximum).
//
// Two kinds of automation: new random values for every parameter before every block
// (every block then also resizes the reverb), and automation lanes that ramp to random
// targets and hold there, so that the room rings out into the silences of the input.
//
// Each block is timed twice: by the wall clock, which on a busy machine also counts the
// time the thread was not running, and by the thread's processor time, which counts only
// the work. Counters (microseconds per block): wall_median_us, wall_p999_us, wall_max_us,
// cpu_median_us, cpu_p99_us, cpu_p999_us, cpu_max_us, and the ratios wall_max_x_median,
// cpu_p999_x_median, cpu_max_x_median; realtime_x; allocations (operator new calls during
// the hour); rss_growth_kb (resident memory not backed by a file, from the end of the
// first minute to the end); non_finite (output samples); peak (largest output magnitude);
// least_cpu_max_x_median (see longRun). The hour is played twice; the other figures are
// from the first time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <ctime>
#include <vector>

#include <unistd.h>

#include "plugin/effect.h"

namespace {

std::atomic<long> allocations{0};

void* countedAllocation(size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) { return countedAllocation(size); }
void* operator new[](size_t size) { return countedAllocation(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int32_t kBlock = 512;
constexpr size_t kBlocks = static_cast<size_t>(3600 * kSampleRate / kBlock);

intptr_t VST_CALL quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct BlockTimes {
    std::vector<double> sorted;
    explicit BlockTimes(std::vector<double> seconds) : sorted(std::move(seconds))
    {
        std::sort(sorted.begin(), sorted.end());
    }
    double quantile(double q) const
    {
        return sorted[static_cast<size_t>(static_cast<double>(sorted.size() - 1) * q)];
    }
    double median() const { return quantile(0.5); }
    double max() const { return sorted.back(); }
};

// Resident memory that is not backed by a file: the heap, the stacks and the engine's
// block, without the code pages that a rarely taken path brings in late.
long residentAnonymousKilobytes()
{
    long pages = 0;
    long resident = 0;
    long shared = 0;
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr)
        return 0;
    if (std::fscanf(file, "%ld %ld %ld", &pages, &resident, &shared) != 3)
        resident = shared = 0;
    std::fclose(file);
    return (resident - shared) * (sysconf(_SC_PAGESIZE) / 1024);
}

// The input: scenes of 0.2 to 8 seconds, each a tone, noise, a tone in noise, clicks or
// silence, at a level from -60 dB to full scale, different on each channel.
class SceneGenerator {
public:
    explicit SceneGenerator(uint32_t seed) : random(seed) { nextScene(); }

    void fill(float* left, float* right, int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i) {
            if (remaining-- == 0)
                nextScene();
            // A rotating phasor: a tone with no library call per sample.
            const double re = phaseRe * stepRe - phaseIm * stepIm;
            phaseIm = phaseRe * stepIm + phaseIm * stepRe;
            phaseRe = re;
            const float n = noise(random);
            const float click = (remaining % 4410 == 0) ? 1.0f : 0.0f;
            const float l = static_cast<float>(level * (toneWeight * phaseRe + noiseWeight * n +
                                                        clickWeight * click));
            const float r = static_cast<float>(level * (toneWeight * phaseIm - noiseWeight * n +
                                                        clickWeight * click));
            left[i] = l;
            right[i] = r;
        }
    }

private:
    void nextScene()
    {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        remaining = static_cast<long>((0.2 + 7.8 * unit(random)) * kSampleRate);
        level = std::pow(10.0, -3.0 * unit(random));
        const double turn = 6.283185307179586 * (30.0 + 8000.0 * unit(random) * unit(random)) / kSampleRate;
        stepRe = std::cos(turn);
        stepIm = std::sin(turn);
        phaseRe = 1.0;
        phaseIm = 0.0;
        const int kind = static_cast<int>(random() % 5);
        toneWeight = kind == 0 || kind == 2 ? 1.0 : 0.0;
        noiseWeight = kind == 1 ? 1.0 : (kind == 2 ? 0.1 : 0.0);
        clickWeight = kind == 3 ? 1.0 : 0.0;
    }

    std::mt19937 random;
    std::uniform_real_distribution<float> noise{-1.0f, 1.0f};
    long remaining = 0;
    double level = 0.0, stepRe = 1.0, stepIm = 0.0, phaseRe = 1.0, phaseIm = 0.0;
    double toneWeight = 0.0, noiseWeight = 0.0, clickWeight = 0.0;
};

// What is stored before each block for one parameter.
class Automation {
public:
    enum class Kind { randomEveryBlock, lanes };

    Automation(Kind kind, uint32_t seed) : kind(kind), random(seed) {}

    float next()
    {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        if (kind == Kind::randomEveryBlock)
            return unit(random);
        if (blocksLeft == 0) {
            // A ramp to a new target over up to 3 seconds, or a hold of up to 20.
            const bool hold = random() % 2 == 0;
            blocksLeft = 1 + static_cast<long>(random() % (hold ? 1700 : 260));
            target = hold ? value : unit(random);
            step = (target - value) / static_cast<float>(blocksLeft);
        }
        --blocksLeft;
        value = blocksLeft == 0 ? target : value + step;
        return value;
    }

private:
    Kind kind;
    std::mt19937 random;
    long blocksLeft = 0;
    float value = 0.5f, target = 0.5f, step = 0.0f;
};

struct Hour {
    std::vector<double> wallSeconds = std::vector<double>(kBlocks);
    std::vector<double> cpuSeconds = std::vector<double>(kBlocks);
    double total = 0.0;
    long allocations = 0;
    long rssGrowth = 0;
    long nonFinite = 0;
    float peak = 0.0f;
};

// One hour through a new effect; the same input and automation every time.
void playHour(Automation::Kind kind, Hour* hour)
{
    using Clock = std::chrono::steady_clock;
    constexpr size_t kFirstMinute = static_cast<size_t>(60 * kSampleRate / kBlock);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    CEffect effect(quietHost, nullptr);
    std::vector<Automation> lanes;
    for (uint32_t p = 0; p < kNumParams; ++p)
        lanes.emplace_back(kind, 100 + p);
    SceneGenerator input(7);
    long rssAfterFirstMinute = 0;

    const long allocationsBefore = allocations.load();
    for (size_t b = 0; b < kBlocks; ++b) {
        if (b == kFirstMinute)
            rssAfterFirstMinute = residentAnonymousKilobytes();
        input.fill(inL.data(), inR.data(), kBlock);
        float values[kNumParams];
        for (int32_t p = 0; p < kNumParams; ++p)
            values[p] = lanes[p].next();

        const double cpuStart = threadSeconds();
        const auto start = Clock::now();
        for (int32_t p = 0; p < kNumParams; ++p)
            effect.setParameter(p, values[p]);
        effect.processReplacing(inputs, outputs, kBlock);
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        hour->cpuSeconds[b] = threadSeconds() - cpuStart;
        hour->wallSeconds[b] = elapsed.count();
        hour->total += elapsed.count();

        for (int32_t i = 0; i < kBlock; ++i) {
            hour->nonFinite += !std::isfinite(outL[i]) + !std::isfinite(outR[i]);
            hour->peak = std::max({hour->peak, std::fabs(outL[i]), std::fabs(outR[i])});
        }
    }
    hour->allocations = allocations.load() - allocationsBefore;
    hour->rssGrowth = residentAnonymousKilobytes() - rssAfterFirstMinute;
}

// The hour is played twice. A block that is slow because of its work is slow both times;
// one that met a busy machine (another program's use of the caches, an interrupt) is
// rarely slow twice, so the per-block minimum of the two shows what the work costs.
void longRun(benchmark::State& state, Automation::Kind kind)
{
    for (auto _ : state) {
        Hour first;
        Hour second;
        playHour(kind, &first);
        playHour(kind, &second);
        state.SetIterationTime(first.total);

        std::vector<double> leastCpu(kBlocks);
        for (size_t b = 0; b < kBlocks; ++b)
            leastCpu[b] = std::min(first.cpuSeconds[b], second.cpuSeconds[b]);
        const BlockTimes wall(first.wallSeconds);
        const BlockTimes cpu(first.cpuSeconds);
        const BlockTimes least(std::move(leastCpu));
        state.counters["wall_median_us"] = wall.median() * 1e6;
        state.counters["wall_p999_us"] = wall.quantile(0.999) * 1e6;
        state.counters["wall_max_us"] = wall.max() * 1e6;
        state.counters["wall_max_x_median"] = wall.max() / wall.median();
        state.counters["cpu_median_us"] = cpu.median() * 1e6;
        state.counters["cpu_p99_us"] = cpu.quantile(0.99) * 1e6;
        state.counters["cpu_p999_us"] = cpu.quantile(0.999) * 1e6;
        state.counters["cpu_max_us"] = cpu.max() * 1e6;
        state.counters["cpu_p999_x_median"] = cpu.quantile(0.999) / cpu.median();
        state.counters["cpu_max_x_median"] = cpu.max() / cpu.median();
        state.counters["least_cpu_max_x_median"] = least.max() / least.median();
        state.counters["realtime_x"] = 3600.0 / first.total;
        state.counters["allocations"] = static_cast<double>(first.allocations + second.allocations);
        state.counters["rss_growth_kb"] = static_cast<double>(std::max(first.rssGrowth, second.rssGrowth));
        state.counters["non_finite"] = static_cast<double>(first.nonFinite + second.nonFinite);
        state.counters["peak"] = first.peak;
        if (first.nonFinite + second.nonFinite != 0)
            state.SkipWithError("non-finite output");
        else if (first.allocations + second.allocations != 0)
            state.SkipWithError("allocation during the run");
    }
}

}  // namespace

BENCHMARK_CAPTURE(longRun, random_every_block, Automation::Kind::randomEveryBlock)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(longRun, automation_lanes, Automation::Kind::lanes)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
