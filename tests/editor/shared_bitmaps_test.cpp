// The editors' bitmaps across instances: an instance whose editor never opens decodes
// no pixels, every open editor of the process draws from one image per resource, and
// the images go with the last instance.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "editor/create_effect_editor.h"
#include "editor/effect_editor.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/resource_image_cache.h"
#include "platform/os/headless.h"
#include "plugin/effect.h"

namespace {

intptr_t VST_CALL host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// One instance made through the entry point, closed through its record.
struct Instance {
    AEffect* record = createEffectInstance(host, createEffectEditor);
    ~Instance() {
        if (record) record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
    }
    CEffectEditor* editor() const {
        return static_cast<CEffectEditor*>(static_cast<AudioEffect*>(record->object)->getEditor());
    }
    intptr_t open(void* parent) const { return record->dispatcher(record, effEditOpen, 0, 0, parent, 0.0f); }
    void idle() const { record->dispatcher(record, effEditIdle, 0, 0, nullptr, 0.0f); }
    void close() const { record->dispatcher(record, effEditClose, 0, 0, nullptr, 0.0f); }
};

constexpr int kResources = 7;

}  // namespace

TEST(SharedBitmaps, InstancesWithoutAnOpenEditorDecodeNothing) {
    ASSERT_EQ(liveResourceImageCount(), 0);
    const int decodes = resourceDecodeCount();
    {
        Instance first;
        Instance second;
        ASSERT_NE(first.record, nullptr);
        ASSERT_NE(second.record, nullptr);
        ERect* rect = nullptr;
        first.editor()->getRect(&rect);
        EXPECT_EQ(rect->right, 320);
        EXPECT_EQ(rect->bottom, 255);
        float in[2][64] = {};
        float out[2][64] = {};
        float* inputs[] = {in[0], in[1]};
        float* outputs[] = {out[0], out[1]};
        first.record->setParameter(first.record, 0, 0.7f);
        first.record->processReplacing(first.record, inputs, outputs, 64);
    }
    EXPECT_EQ(resourceDecodeCount(), decodes);
    EXPECT_EQ(liveResourceImageCount(), 0);
}

TEST(SharedBitmaps, OpenEditorsShareOneImagePerResourceUntilTheLastInstanceGoes) {
    os::headless::reset();
    ASSERT_EQ(liveResourceImageCount(), 0);
    const int decodes = resourceDecodeCount();
    {
        Instance first;
        Instance second;
        ASSERT_EQ(first.open(os::headless::addFakeWindow(nullptr, {320, 255}, true)), 1);
        first.idle();
        ASSERT_EQ(second.open(os::headless::addFakeWindow(nullptr, {320, 255}, true)), 1);
        second.idle();
        for (int n = 1; n <= kResources; ++n) {
            SCOPED_TRACE(n);
            const std::vector<uint32_t>& pixels = first.editor()->bitmap(n)->pixels();
            EXPECT_FALSE(pixels.empty());
            EXPECT_EQ(second.editor()->bitmap(n)->pixels().data(), pixels.data());
        }
        EXPECT_EQ(resourceDecodeCount(), decodes + kResources);
        EXPECT_EQ(liveResourceImageCount(), kResources);

        // Closed editors keep their bitmaps, and the bitmaps their pixels, for the next open.
        first.close();
        second.close();
        EXPECT_EQ(liveResourceImageCount(), kResources);
    }
    EXPECT_EQ(liveResourceImageCount(), 0);
}

// Hosts make instances on threads of their own; meant for the thread sanitizer.
TEST(SharedBitmaps, InstancesMadeAndDrawnFromTwoThreads) {
    auto work = [] {
        for (int round = 0; round < 20; ++round) {
            Instance instance;
            ASSERT_NE(instance.record, nullptr);
            for (int n = 1; n <= kResources; ++n) {
                ASSERT_FALSE(instance.editor()->bitmap(n)->pixels().empty());
            }
        }
    };
    std::thread other(work);
    work();
    other.join();
    EXPECT_EQ(liveResourceImageCount(), 0);
}
