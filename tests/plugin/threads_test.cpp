// Automation on one thread while audio runs on another, or while the user's thread
// switches and copies programs: the hand-overs between them must be free of data
// races (this program is meant for the thread sanitizer) and the audio must stay
// sound.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "plugin/effect.h"
#include "tests/plugin/fake_host.h"
#include "tests/plugin/program_switch_race.h"
#include "tests/plugin/test_editors.h"
#include "tests/plugin/test_signal.h"

namespace {

TEST(Threads, AutomationWhileProcessing)
{
    resetFakeHost();
    HostedEffect effect(createEffectInstance(fakeHostCallback, createQuietEditor));
    ASSERT_NE(effect.get(), nullptr);

    std::atomic<bool> audioDone{false};
    std::thread automation([&] {
        for (int i = 0; !audioDone.load(); ++i) {
            effect.setParameter(i % kNumParams, static_cast<float>(i % 101) / 100.0f);
            (void)effect.getParameter((i + 2) % kNumParams);
            if (i % 500 == 0) {
                (void)effect.text(effGetParamDisplay, i % kNumParams);
            }
        }
    });

    const StereoBuffer input = makeTestSignal(256);
    StereoBuffer in = input;
    StereoBuffer out(256);
    bool finite = true;
    for (int block = 0; block < 400; ++block) {
        in = input;
        if (block % 2 == 0) {
            effect.processReplacing(in.left.data(), in.right.data(), out.left.data(),
                                    out.right.data(), 256);
        } else {
            effect.process(in.left.data(), in.right.data(), out.left.data(), out.right.data(),
                           256);
        }
        for (size_t i = 0; i < 256; ++i) {
            finite = finite && std::isfinite(out.left[i]) && std::isfinite(out.right[i]);
        }
    }
    audioDone = true;
    automation.join();
    EXPECT_TRUE(finite);
}

// Automation stores into whichever program is current while the user's thread
// switches between programs 3 and 4, asks for the current one and copies it to 9:
// a value lands only in a program that was current while it was stored.
TEST(Threads, ProgramSwitchesWhileAutomating)
{
    resetFakeHost();
    HostedEffect effect(createEffectInstance(fakeHostCallback, createQuietEditor));
    ASSERT_NE(effect.get(), nullptr);
    effect.dispatch(effSetProgram, 0, 3);

    std::atomic<bool> done{false};
    std::atomic<bool> started{false};
    std::thread automation([&] {
        for (int i = 0; !done.load(); ++i) {
            effect.setParameter(i % kNumParams, 0.5f + float(i % 50) / 100.0f);
            started = true;
        }
    });
    while (!started.load()) {
        std::this_thread::yield();
    }
    for (int i = 0; i < 20000; ++i) {
        effect.dispatch(effSetProgram, 0, 3 + i % 2);
        EXPECT_EQ(effect.dispatch(effGetProgram), 3 + i % 2);
        if (i % 100 == 0) {
            effect.dispatch(effCopyProgram, 9);
        }
    }
    done = true;
    automation.join();

    for (int program : {1, 2, 5, 8, 10, 63}) {
        effect.dispatch(effSetProgram, 0, program);
        for (int p = 0; p < kNumParams; ++p) {
            EXPECT_EQ(effect.getParameter(p), 0.0f) << "program " << program << ", parameter " << p;
        }
    }
    for (int program : {3, 4, 9}) {
        effect.dispatch(effSetProgram, 0, program);
        for (int p = 0; p < kNumParams; ++p) {
            const float value = effect.getParameter(p);
            EXPECT_TRUE(value == 0.0f || (value >= 0.5f && value < 1.0f))
                << "program " << program << ", parameter " << p << ": " << value;
        }
    }
}

// Each thread switches between programs of its own: whatever order their steps take,
// no program may end up with another's values.
TEST(Threads, ProgramSwitchesFromTwoThreads)
{
    resetFakeHost();
    HostedEffect effect(createEffectInstance(fakeHostCallback, createQuietEditor));
    ASSERT_NE(effect.get(), nullptr);
    expectProgramSwitchesFromTwoThreadsKeepEachProgramsValues(effect);
}

}  // namespace
