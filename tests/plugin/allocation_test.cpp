// The audio entry points allocate nothing, and an effect whose engine block cannot be
// allocated is refused. Every global operator new in this program is counted, and can
// be made to fail.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "plugin/effect.h"
#include "tests/plugin/fake_host.h"
#include "tests/plugin/test_editors.h"
#include "tests/plugin/test_signal.h"

namespace {

// Counts requests, not live blocks: nothing is subtracted when memory is freed, so a new followed
// by a delete still shows up in a before-and-after comparison.
std::atomic<long> allocations{0};
// Allocations of at least this many bytes fail (0: none fail), and are counted.
std::atomic<size_t> failFromSize{0};
// Not reset between tests. The count of exactly 1 expected below holds because only one test here
// sets a failure threshold.
std::atomic<long> failedAllocations{0};

// Counts the request before deciding its fate, so a refused one appears in both counters.
void* allocate(size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    const size_t failSize = failFromSize.load(std::memory_order_relaxed);
    if (failSize != 0 && size >= failSize) {
        failedAllocations.fetch_add(1, std::memory_order_relaxed);
        return nullptr;
    }
    // operator new must not answer null for a size of zero, while malloc(0) may. One byte is
    // requested instead, or allocateOrThrow could report an empty request as a failure.
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(size_t size)
{
    void* block = allocate(size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

// All these forms draw on malloc, so each operator delete must hand its block to free. The nothrow
// forms answer null on refusal; the others throw.
void* operator new(size_t size) { return allocateOrThrow(size); }
void* operator new[](size_t size) { return allocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }

namespace {

TEST(Allocation, NoneInTheAudioEntryPoints)
{
    resetFakeHost();
    HostedEffect effect(createEffectInstance(fakeHostCallback, createQuietEditor));
    ASSERT_NE(effect.get(), nullptr);
    StereoBuffer input = makeTestSignal(8192);
    StereoBuffer output(8192);

    // Read after the effect and both buffers exist, because creating them allocates. The 8192
    // frames hold the largest block, 4096.
    const long before = allocations.load();
    for (int round = 0; round < 4; ++round) {
        for (int32_t frames : {1, 7, 64, 512, 4096}) {
            effect.processReplacing(input.left.data(), input.right.data(), output.left.data(),
                                    output.right.data(), frames);
            effect.process(input.left.data(), input.right.data(), output.left.data(),
                           output.right.data(), frames);
        }
    }
    EXPECT_EQ(allocations.load(), before);

    // Stores and the set-ups they cause, a room-size change among them, allocate
    // nothing either.
    const long beforeSetUp = allocations.load();
    // Two stores are pending before processReplacing and another before process, so each entry
    // point meets changed values at its next block.
    effect.setParameter(4, 0.9f);
    effect.setParameter(0, 0.7f);
    effect.processReplacing(input.left.data(), input.right.data(), output.left.data(),
                            output.right.data(), 512);
    effect.setParameter(1, 0.1f);
    effect.process(input.left.data(), input.right.data(), output.left.data(),
                   output.right.data(), 512);
    EXPECT_EQ(allocations.load(), beforeSetUp);
}

TEST(Allocation, EffectWithoutEngineBlockIsRefused)
{
    resetFakeHost();
    // The threshold is the engine block's exact size, so smaller requests still succeed. It
    // returns to 0 before the expectations, whose own allocations must not fail.
    failFromSize = static_cast<size_t>(warpEngineStateSize());
    AEffect* record = createEffectInstance(fakeHostCallback, createQuietEditor);
    failFromSize = 0;
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(failedAllocations.load(), 1) << "only the engine block was refused";
}

}  // namespace
