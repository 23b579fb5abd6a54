// Automation on one thread while audio runs on another: the hand-over between them
// must be free of data races (this program is meant for the thread sanitizer) and
// the audio must stay sound.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "plugin/effect.h"
#include "tests/plugin/fake_host.h"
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

}  // namespace
