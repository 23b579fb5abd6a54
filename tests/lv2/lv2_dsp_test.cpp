// The DSP library loaded as an LV2 host loads it: the sound does not depend on how
// the host cuts its runs, in place or not, 0 frames included; a new activation starts
// afresh; a control changed between runs is heard from the next run on; and the
// library needs no X11.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <lv2/core/lv2.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/host/support/audio_files.h"
#include "tests/host/support/host_test_support.h"

namespace {

using namespace hosttest;

const std::string kDspLibrary = std::string(LV2_BUNDLE_DIR) + "/warpfx_dsp.so";
constexpr size_t kFrames = 30000;

// Loads the library anew for each test and calls it through its LV2 descriptor alone. Ports 0 and
// 1 are the left and right input, 2 and 3 the outputs, 4 to 8 the controls, with Warp first.
class Lv2Dsp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // RTLD_NOW resolves the functions at load, so a missing one fails here and not in the
        // middle of a run. RTLD_LOCAL keeps the library's symbols from serving libraries loaded
        // later.
        library = dlopen(kDspLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        auto* entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(library, "lv2_descriptor"));
        ASSERT_NE(entry, nullptr);
        descriptor = entry(0);
        ASSERT_NE(descriptor, nullptr);
        EXPECT_STREQ(descriptor->URI, "urn:warpfx:effect");
        // LV2 hosts count the index up until they get null, so this says the library holds exactly
        // one plug-in.
        EXPECT_EQ(entry(1), nullptr);
        // testSignal interleaves its channels, while an LV2 audio port carries one: frame i has
        // its left sample at 2i and its right at 2i + 1.
        const std::vector<float> interleaved = testSignal(kFrames, 2);
        for (size_t i = 0; i < kFrames; ++i) {
            left.push_back(interleaved[2 * i]);
            right.push_back(interleaved[2 * i + 1]);
        }
    }

    void TearDown() override
    {
        // TearDown runs even when an ASSERT ended SetUp, so library may still be null. The
        // descriptor points into the library, so instances must be cleaned up before this.
        if (library != nullptr) dlclose(library);
    }

    LV2_Handle newInstance()
    {
        // LV2 wants a null-terminated array of features even when the host offers none.
        const LV2_Feature* none[] = {nullptr};
        return descriptor->instantiate(descriptor, 44100.0, LV2_BUNDLE_DIR, none);
    }

    // Runs the whole signal through one instance in runs of the given sizes, repeated;
    // at frame `changeAt` the Warp control moves to 0.7.
    std::vector<float> render(LV2_Handle instance, const std::vector<uint32_t>& runs, bool inPlace,
                              size_t changeAt = kFrames)
    {
        std::vector<float> outL(kFrames), outR(kFrames);
        // Copies, because an in-place run writes over its input; left and right stay intact for
        // the next render.
        std::vector<float> inL = left, inR = right;
        float controls[5] = {0.2f, 0.35f, 0.0f, 0.25f, 0.36f};
        // The plug-in keeps pointers to these local values, so a new value in controls[0] reaches
        // it without another connect_port. They are valid only during this call, and the next
        // render connects its own.
        for (uint32_t port = 0; port < 5; ++port) {
            descriptor->connect_port(instance, 4 + port, &controls[port]);
        }
        descriptor->activate(instance);
        size_t done = 0;
        // runs is repeated until the signal ends, so it needs at least one size above 0. The last
        // run is cut to fit: with {4096}, seven runs cover 28672 frames and the eighth gets 1328.
        for (size_t i = 0; done < kFrames; ++i) {
            // Looked at only where a run starts: changeAt 1000 with runs of 300 takes effect at
            // frame 1200. The default, kFrames, is never reached inside the loop.
            if (done >= changeAt) controls[0] = 0.7f;
            const uint32_t count = uint32_t(std::min<size_t>(runs[i % runs.size()], kFrames - done));
            float* outputL = inPlace ? inL.data() + done : outL.data() + done;
            float* outputR = inPlace ? inR.data() + done : outR.data() + done;
            // The buffers move on with done, so the audio ports are connected again before each
            // run.
            descriptor->connect_port(instance, 0, inL.data() + done);
            descriptor->connect_port(instance, 1, inR.data() + done);
            descriptor->connect_port(instance, 2, outputL);
            descriptor->connect_port(instance, 3, outputR);
            descriptor->run(instance, count);
            done += count;
        }
        descriptor->deactivate(instance);
        // Left channel first, then right: 2 * kFrames values, not interleaved.
        std::vector<float> result = inPlace ? inL : outL;
        result.insert(result.end(), (inPlace ? inR : outR).begin(), (inPlace ? inR : outR).end());
        return result;
    }

    // Uses a new instance for each call, so nothing carries over from one render to the next.
    std::vector<float> renderFresh(const std::vector<uint32_t>& runs, bool inPlace,
                                   size_t changeAt = kFrames)
    {
        LV2_Handle instance = newInstance();
        EXPECT_NE(instance, nullptr);
        std::vector<float> result = render(instance, runs, inPlace, changeAt);
        descriptor->cleanup(instance);
        return result;
    }

    void* library = nullptr;
    const LV2_Descriptor* descriptor = nullptr;
    std::vector<float> left, right;
};

// Compares bytes, which is stricter than ==: 0.0 and -0.0 count as different.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST_F(Lv2Dsp, SoundDoesNotDependOnHowTheHostCutsItsRuns)
{
    const std::vector<float> whole = renderFresh({uint32_t(kFrames)}, false);
    // A plug-in that only copied its input would pass the comparisons below, so the left output
    // must differ from the left input.
    EXPECT_NE(std::vector<float>(whole.begin(), whole.begin() + kFrames), left);
    struct Case {
        const char* what;
        std::vector<uint32_t> runs;
        bool inPlace;
    };
    // The second list adds up to 4437 frames and both starts and ends with 0, so the first run
    // after activation is empty and two empty runs meet at each repeat.
    const Case cases[] = {
        {"one frame at a time", {1}, false},
        {"odd sizes with empty runs between", {0, 7, 0, 333, 1, 4096, 0}, false},
        {"in place, 64 frames", {64}, true},
        {"in place, odd sizes", {5000, 0, 17, 2048}, true},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(sameBits(renderFresh(c.runs, c.inPlace), whole)) << c.what;
    }
}

TEST_F(Lv2Dsp, AControlChangeIsHeardFromTheNextRunWhateverTheRuns)
{
    // The change lands at frame 12288 in both: a run starts there.
    const std::vector<float> big = renderFresh({4096}, false, 12288);
    // These sizes add up to 2048, and 6 * 2048 = 12288 = 3 * 4096, so both renders change the
    // control at the same frame.
    const std::vector<float> small = renderFresh({1024, 0, 512, 512}, true, 12288);
    EXPECT_TRUE(sameBits(small, big));
    EXPECT_FALSE(sameBits(big, renderFresh({4096}, false))) << "the change made no difference";
}

TEST_F(Lv2Dsp, ANewActivationStartsAfresh)
{
    const std::vector<float> fresh = renderFresh({512}, false);
    LV2_Handle instance = newInstance();
    ASSERT_NE(instance, nullptr);
    // The output is dropped; this only leaves the instance with used buffers and Warp at 0.7. The
    // next render activates the same instance again and must match a new one.
    render(instance, {300}, true, 1000);
    EXPECT_TRUE(sameBits(render(instance, {512}, false), fresh))
        << "the first activation's tail or controls carried over";
    descriptor->cleanup(instance);
}

TEST_F(Lv2Dsp, UnconnectedInputsGiveSilence)
{
    LV2_Handle instance = newInstance();
    ASSERT_NE(instance, nullptr);
    // Filled with 1.0, so the zeros expected below must have been written by the plug-in. Neither
    // the audio inputs nor the controls are connected.
    std::vector<float> outL(256, 1.0f), outR(256, 1.0f);
    descriptor->connect_port(instance, 2, outL.data());
    descriptor->connect_port(instance, 3, outR.data());
    descriptor->activate(instance);
    descriptor->run(instance, 256);
    descriptor->deactivate(instance);
    descriptor->cleanup(instance);
    EXPECT_EQ(outL, std::vector<float>(256, 0.0f));
    EXPECT_EQ(outR, std::vector<float>(256, 0.0f));
}

TEST(Lv2DspLibrary, LinksNoX11AndExportsOnlyItsDescriptor)
{
    const ProcessResult needed = runProcess({"/usr/bin/readelf", "-d", kDspLibrary});
    ASSERT_EQ(needed.exitCode, 0) << needed.err;
    // Shows that readelf did list the needed libraries; without it, empty output would satisfy the
    // check for libX below.
    EXPECT_THAT(needed.out, testing::HasSubstr("(NEEDED)"));
    EXPECT_THAT(needed.out, testing::Not(testing::HasSubstr("libX")));
    const ProcessResult symbols = runProcess({NM_TOOL, "-D", "--defined-only", kDspLibrary});
    ASSERT_EQ(symbols.exitCode, 0) << symbols.err;
    std::vector<std::string> names;
    for (const std::string& line : lines(symbols.out)) {
        // nm puts the name last, after address and type, so the text after the last space is kept.
        // In a line without spaces rfind gives npos, npos + 1 wraps to 0, and the whole line is
        // kept.
        if (!line.empty()) names.push_back(line.substr(line.rfind(' ') + 1));
    }
    EXPECT_THAT(names, testing::ElementsAre("lv2_descriptor"));
}

}  // namespace
