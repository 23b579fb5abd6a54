// What the host learns about the effect: the record, the entry point's refusals, the
// identity texts, the pins and the capabilities.
#include <cstring>

#include "tests/plugin/effect_fixture.h"

namespace {

// The flags are compared as a whole, so an additional flag fails as surely as a missing one. The
// identifier is compared as unsigned because the constant is too large for a positive int32_t.
TEST_F(EffectTest, RecordDeclaresTheEffect)
{
    const AEffect* record = effect->get();
    EXPECT_EQ(record->magic, kEffectMagic);
    EXPECT_EQ(record->numPrograms, 64);
    EXPECT_EQ(record->numParams, 5);
    EXPECT_EQ(record->numInputs, 2);
    EXPECT_EQ(record->numOutputs, 2);
    EXPECT_EQ(record->flags, effFlagsHasEditor | effFlagsCanMono | effFlagsCanReplacing);
    EXPECT_EQ(static_cast<uint32_t>(record->uniqueID), 0xB96B767Au);
}

TEST(EntryPoint, RefusesUnusableHostsAndEffectsWithoutEditor)
{
    resetFakeHost();
    // A version answer of 0 marks the host as unusable. Creation must stop there, so the log holds
    // that single question.
    fakeHost().versionAnswer = 0;
    EXPECT_EQ(createEffectInstance(fakeHostCallback, createRecordingEditor), nullptr);
    ASSERT_EQ(fakeHost().calls.size(), 1u) << "only the version is asked";
    EXPECT_EQ(fakeHost().calls[0].opcode, audioMasterVersion);

    EXPECT_EQ(createEffectInstance(nullptr, createRecordingEditor), nullptr);

    // Brings back the usable version answer, so the next two refusals can only come from the
    // editor factory: first one from the test editors, then a null one.
    resetFakeHost();
    EXPECT_EQ(createEffectInstance(fakeHostCallback, createNoEditor), nullptr);
    EXPECT_EQ(createEffectInstance(fakeHostCallback, nullptr), nullptr);
}

TEST_F(EffectTest, IdentityTextsWhateverTheProgram)
{
    for (intptr_t program : {0, 17, 63}) {
        effect->dispatch(effSetProgram, 0, program);
        EXPECT_EQ(effect->text(effGetEffectName), "Effect");
        EXPECT_EQ(effect->text(effGetVendorString), "Vendor String");
        EXPECT_EQ(effect->text(effGetProductString), "Effect Demo");
    }
    // Dispatched directly because text() drops the return value, and the answer of 1 matters here.
    char name[64];
    EXPECT_EQ(effect->dispatch(effGetEffectName, 0, 0, name), 1);
    EXPECT_EQ(effect->dispatch(effGetVendorVersion), 1);
    EXPECT_EQ(effect->dispatch(effGetPlugCategory), 0);
    EXPECT_EQ(effect->dispatch(effGetTailSize), 0);
    EXPECT_EQ(effect->dispatch(effGetVstVersion), 2200);
}

TEST_F(EffectTest, PinProperties)
{
    struct Case {
        int32_t opcode;
        int32_t index;
        const char* label;
    };
    // Pin indexes count from 0 while the labels count from 1, so input 0 is "My 1 In". Index 2 is
    // the first past the two channels, and a null label marks a request that must be refused.
    const Case cases[] = {
        {effGetInputProperties, 0, "My 1 In"},   {effGetInputProperties, 1, "My 2 In"},
        {effGetOutputProperties, 0, "Vstx 1"},   {effGetOutputProperties, 1, "Vstx 2"},
        {effGetInputProperties, 2, nullptr},     {effGetOutputProperties, 2, nullptr},
        {effGetOutputProperties, -1, nullptr},
    };
    for (const Case& c : cases) {
        VstPinProperties pin;
        // A fill pattern makes any write visible. The copy taken next lets a refused request be
        // compared over the whole record, including bytes that belong to no checked field.
        std::memset(&pin, 0x5A, sizeof pin);
        const VstPinProperties before = pin;
        const intptr_t answer = effect->dispatch(c.opcode, c.index, 0, &pin);
        if (c.label == nullptr) {
            EXPECT_EQ(answer, 0) << c.index;
            EXPECT_EQ(std::memcmp(&pin, &before, sizeof pin), 0) << "record touched";
        } else {
            EXPECT_EQ(answer, 1);
            EXPECT_STREQ(pin.label, c.label);
            EXPECT_EQ(pin.flags, 3);
        }
    }
}

TEST_F(EffectTest, CanDoAnswersNoEvenForRealCapabilities)
{
    for (const char* capability : {"receiveVstEvents", "receiveVstMidiEvent", "plugAsChannelInsert",
                                   "plugAsSend", "bypass", "2in2out", "", "anything else"}) {
        // The request takes a pointer to writable memory, so each literal is copied into a string
        // first.
        std::string text = capability;
        EXPECT_EQ(effect->dispatch(effCanDo, 0, 0, text.data()), -1) << capability;
    }
}

TEST_F(EffectTest, ResumeAsksForEventsAndEventsAreAccepted)
{
    // Switching off and then on must produce exactly one request for events, so neither
    // construction nor the switch to off may send one.
    effect->dispatch(effMainsChanged, 0, 0);
    effect->dispatch(effMainsChanged, 0, 1);
    const auto wants = fakeHost().callsOf(audioMasterWantMidi);
    ASSERT_EQ(wants.size(), 1u);
    EXPECT_EQ(wants[0].value, 1);

    // An event list with a count of zero must be accepted as well.
    VstEvents events{};
    EXPECT_EQ(effect->dispatch(effProcessEvents, 0, 0, &events), 1);
}

}  // namespace
