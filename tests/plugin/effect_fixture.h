// A fresh effect for each test, created the way the entry point creates it, with a
// recording editor and the headless message boxes.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/os/headless.h"
#include "plugin/effect.h"
#include "tests/plugin/fake_host.h"
#include "tests/plugin/test_editors.h"

class EffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetFakeHost();
        resetTestEditorScript();
        os::headless::reset();
        effect = std::make_unique<HostedEffect>(
            createEffectInstance(fakeHostCallback, createRecordingEditor));
        ASSERT_NE(effect->get(), nullptr);
    }

    const std::vector<os::headless::MessageBoxRecord>& messageBoxes()
    {
        return os::headless::state().messageBoxes;
    }

    std::unique_ptr<HostedEffect> effect;
};
