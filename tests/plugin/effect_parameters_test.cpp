// Parameters and programs through the record: defaults, texts, out-of-range requests,
// the program store and the error reports.
#include <cstring>
#include <string>
#include <vector>

#include "tests/plugin/effect_fixture.h"

namespace {

// Indexed by parameter number, in the same order as the names checked further down.
const float kDefaults[kNumParams] = {0.2f, 0.35f, 0.0f, 0.25f, 0.36f};

// Reads a program by loading it, so the effect is left on that program and the editor is told of
// every value. Tests that count editor calls or depend on the current program must allow for this.
std::vector<float> programValues(const HostedEffect& effect, intptr_t program)
{
    effect.dispatch(effSetProgram, 0, program);
    std::vector<float> values;
    for (int32_t i = 0; i < kNumParams; ++i) {
        values.push_back(effect.getParameter(i));
    }
    return values;
}

TEST_F(EffectTest, DefaultsAfterConstruction)
{
    for (int32_t i = 0; i < kNumParams; ++i) {
        EXPECT_EQ(effect->getParameter(i), kDefaults[i]) << i;
    }
    EXPECT_EQ(effect->dispatch(effGetProgram), 0);
    // Has to be checked before programValues runs, because loading a program sends its values to
    // the editor.
    EXPECT_TRUE(testEditorScript().received.empty()) << "construction stores do not reach the editor";
    for (int32_t program = 0; program < kNumPrograms; ++program) {
        EXPECT_EQ(effect->text(effGetProgramNameIndexed, program), "Default");
    }
    // Only program 0 carries the defaults; program 1 has the name "Default" but holds zeros. Going
    // to 1 and back to 0 also shows that leaving a program keeps its values.
    EXPECT_EQ(programValues(*effect, 1), std::vector<float>(kNumParams, 0.0f));
    EXPECT_EQ(programValues(*effect, 0), std::vector<float>(kDefaults, kDefaults + kNumParams));
}

TEST_F(EffectTest, NamesLabelsAndDisplays)
{
    // Each name is padded with spaces to exactly eight characters, and the label request answers
    // the same text as the name request.
    const char* names[kNumParams] = {" Warp   ", " Pitch  ", " Filter ", " RevAmt ", " RoomSz "};
    const char* displays[kNumParams] = {"0.20000", "0.35000", "0.00000", "0.25000", "0.36000"};
    for (int32_t i = 0; i < kNumParams; ++i) {
        EXPECT_EQ(effect->text(effGetParamName, i), names[i]);
        EXPECT_EQ(effect->text(effGetParamLabel, i), names[i]);
        EXPECT_EQ(effect->text(effGetParamDisplay, i), displays[i]);
        EXPECT_EQ(effect->dispatch(effCanBeAutomated, i), 1);
    }
    effect->setParameter(0, 1.5f);
    EXPECT_EQ(effect->getParameter(0), 1.5f) << "values are stored unclamped";
    EXPECT_EQ(effect->text(effGetParamDisplay, 0), "1.50000");
    effect->setParameter(1, -0.25f);
    EXPECT_EQ(effect->text(effGetParamDisplay, 1), "-0.25000");
}

TEST_F(EffectTest, HugeValueDisplayStaysWithinTheHostBuffer)
{
    // With five decimals this value needs 39 digits, a point and five more digits, 45 characters
    // in all. The text must be cut at its end, so the leading digits survive.
    effect->setParameter(3, 3.0e38f);
    const std::string display = effect->text(effGetParamDisplay, 3);
    EXPECT_LT(display.size(), 32u);
    EXPECT_EQ(display.substr(0, 5), "30000");
}

TEST_F(EffectTest, OutOfRangeParameterIndexes)
{
    // Valid indexes are 0 to 4, so 5 is the first one past the end. Refused text requests leave
    // the marker in the buffer, and a refused read answers 0.
    for (int32_t index : {-1, 5, 7, 1000}) {
        EXPECT_EQ(effect->getParameter(index), 0.0f);
        EXPECT_EQ(effect->text(effGetParamName, index), kUntouchedText);
        EXPECT_EQ(effect->text(effGetParamLabel, index), kUntouchedText);
        EXPECT_EQ(effect->text(effGetParamDisplay, index), kUntouchedText);
        EXPECT_EQ(effect->dispatch(effCanBeAutomated, index), 0);
    }
    // A store to a missing parameter must change none of the five values, yet it is still passed
    // on to the editor.
    effect->setParameter(7, 0.5f);
    for (int32_t i = 0; i < kNumParams; ++i) {
        EXPECT_EQ(effect->getParameter(i), kDefaults[i]);
    }
    ASSERT_EQ(testEditorScript().received.size(), 1u);
    EXPECT_EQ(testEditorScript().received[0], std::make_pair(7, 0.5f)) << "the editor still hears it";
}

TEST_F(EffectTest, StoresReachTheEditorAndTheHost)
{
    AEffect* record = effect->get();
    // The change starts inside the plug-in here, not at the host, so the test calls the object
    // behind the record. Such a change has to reach both the editor and the host.
    static_cast<CEffect*>(record->object)->setParameterAutomated(2, 0.8f);
    ASSERT_EQ(testEditorScript().received.size(), 1u);
    EXPECT_EQ(testEditorScript().received[0], std::make_pair(2, 0.8f));
    const auto automations = fakeHost().callsOf(audioMasterAutomate);
    ASSERT_EQ(automations.size(), 1u);
    EXPECT_EQ(automations[0].index, 2);
    EXPECT_EQ(automations[0].opt, 0.8f);
}

TEST_F(EffectTest, ProgramsFollowTheLiveValues)
{
    effect->dispatch(effSetProgram, 0, 3);
    // programValues loads program 3 a second time, so the editor hears two loads of five values,
    // ten calls in all.
    EXPECT_EQ(programValues(*effect, 3), std::vector<float>(kNumParams, 0.0f));
    EXPECT_EQ(testEditorScript().received.size(), 10u) << "each load tells the editor five times";

    effect->dispatch(effSetProgram, 0, 5);
    effect->setParameter(2, 0.8f);
    std::string name = "Bright Room";
    effect->dispatch(effSetProgramName, 0, 0, name.data());
    EXPECT_EQ(effect->text(effGetProgramName), "Bright Room");
    // The index names the destination: the current program 5 is copied to 9, taking along its new
    // name and the 0.8 just stored in parameter 2.
    EXPECT_EQ(effect->dispatch(effCopyProgram, 9), 1);
    EXPECT_EQ(effect->dispatch(effGetProgram), 5) << "copying changes no current program";
    EXPECT_EQ(effect->getParameter(2), 0.8f);

    EXPECT_EQ(effect->text(effGetProgramNameIndexed, 9), "Bright Room");
    EXPECT_EQ(effect->text(effGetProgramNameIndexed, 4), "Default");
    // Program 4 was never written and must still hold zeros. Reading it also leaves program 5, so
    // these checks come after those on the current program.
    EXPECT_EQ(programValues(*effect, 4), std::vector<float>(kNumParams, 0.0f));
    EXPECT_EQ(programValues(*effect, 9), (std::vector<float>{0, 0, 0.8f, 0, 0}));
}

TEST_F(EffectTest, OutOfRangePrograms)
{
    effect->dispatch(effSetProgram, 0, 2);
    // The valid numbers are 0 to 63, so 64 is the first past the end. A refused request must leave
    // program 2 current.
    for (int32_t number : {-1, 64, 1000}) {
        effect->dispatch(effSetProgram, 0, number);
        EXPECT_EQ(effect->dispatch(effGetProgram), 2);
        EXPECT_EQ(effect->dispatch(effCopyProgram, number), 0);
        // Even with a null buffer, a bad program number is answered with 0.
        EXPECT_EQ(effect->dispatch(effGetProgramNameIndexed, number, 0, nullptr), 0);
        EXPECT_EQ(effect->text(effGetProgramNameIndexed, number), kUntouchedText);
    }
    // Called on the object itself, so setProgram has to check its range without help from the
    // dispatcher.
    auto* core = static_cast<CEffect*>(effect->get()->object);
    core->setProgram(-3);
    core->setProgram(64);
    EXPECT_EQ(effect->dispatch(effGetProgram), 2);
}

TEST_F(EffectTest, LongProgramNamesAreCut)
{
    std::string longName(1000, 'n');
    for (size_t i = 0; i < longName.size(); ++i) {
        // A repeating alphabet instead of one letter shows where the cut falls: the first 24
        // characters run from a to x, and a shifted copy would differ.
        longName[i] = static_cast<char>('a' + i % 26);
    }
    effect->dispatch(effSetProgramName, 0, 0, longName.data());
    EXPECT_EQ(effect->text(effGetProgramName), longName.substr(0, 24));
    EXPECT_EQ(effect->text(effGetProgramNameIndexed, 0), longName.substr(0, 24));
    EXPECT_EQ(effect->text(effGetProgramNameIndexed, 1), "Default") << "the next record is intact";
    EXPECT_EQ(programValues(*effect, 1), std::vector<float>(kNumParams, 0.0f));

    // A name of exactly 24 characters must be kept whole, which catches a limit that is one too
    // small.
    std::string exact(24, 'e');
    effect->dispatch(effSetProgramName, 0, 0, exact.data());
    EXPECT_EQ(effect->text(effGetProgramName), exact);
}

// Hosts that allocate what the interface announces, eight characters for a
// parameter's texts and 24 for a program's name, each with its terminator: the
// texts are cut there, and the bytes after the buffer stay as they were.
TEST_F(EffectTest, TextsFitBuffersOfTheAnnouncedSizes)
{
    // 1.0e30 has 31 digits before the point, so only its first eight fit. The -0.25 stored next
    // gives "-0.25000", exactly eight characters, which must not lose its last digit.
    effect->setParameter(0, 1.0e30f);
    effect->setParameter(1, -0.25f);
    const std::string longName(40, 'p');
    effect->dispatch(effSetProgramName, 0, 0, const_cast<char*>(longName.c_str()));
    struct Case {
        int32_t opcode;
        int32_t index;
        size_t size;
        const char* expected;
    };
    const Case cases[] = {
        {effGetParamDisplay, 0, 9, "10000000"},
        {effGetParamDisplay, 1, 9, "-0.25000"},
        {effGetParamDisplay, 2, 9, "0.00000"},
        {effGetParamName, 3, 9, " RevAmt "},
        {effGetParamLabel, 4, 9, " RoomSz "},
        {effGetProgramName, 0, 25, "pppppppppppppppppppppppp"},
        {effGetProgramNameIndexed, 0, 25, "pppppppppppppppppppppppp"},
        {effGetProgramNameIndexed, 1, 25, "Default"},
    };
    constexpr size_t kGuard = 16;
    for (const Case& c : cases) {
        // The guard bytes lie directly behind the announced size, inside the same allocation, so
        // an overrun lands in memory the test owns and can compare.
        std::vector<char> buffer(c.size + kGuard, '#');
        effect->dispatch(c.opcode, c.index, 0, buffer.data());
        // The search for the terminator stops at the announced size. If there is none, the length
        // equals that size and the next expectation fails.
        const std::string written(buffer.data(), strnlen(buffer.data(), c.size));
        EXPECT_LT(written.size(), c.size) << c.opcode << " " << c.index << ": no terminator";
        EXPECT_EQ(written, c.expected) << c.opcode << " " << c.index;
        EXPECT_EQ(std::string(buffer.data() + c.size, kGuard), std::string(kGuard, '#'))
            << c.opcode << " " << c.index << " wrote past " << c.size << " bytes";
    }
}

TEST_F(EffectTest, EditorFailureIsReportedAndContained)
{
    testEditorScript().throwOnSetParameter = true;
    effect->setParameter(1, 0.5f);
    EXPECT_EQ(effect->getParameter(1), 0.5f) << "the value was stored before the editor failed";

    // Index 9 has no parameter behind it but still reaches the editor, so this failure is reported
    // in a second box.
    effect->setParameter(9, 0.125f);
    ASSERT_EQ(messageBoxes().size(), 2u);
    EXPECT_EQ(messageBoxes()[0].caption, "Error");
    EXPECT_EQ(messageBoxes()[0].text,
              "CEffect::setParameter function!\nDEBUG INFO: 4\nID: 1\nValue: 0.50000\n");
    EXPECT_EQ(messageBoxes()[1].text,
              "CEffect::setParameter function!\nDEBUG INFO: 4\nID: 9\nValue: 0.12500\n");

    os::headless::state().messageBoxes.clear();
    auto* core = static_cast<CEffect*>(effect->get()->object);
    // setParameter catches the editor's failure itself, so setParameterAutomated carries on and
    // the host is still told. A second report here would make two boxes.
    core->setParameterAutomated(3, 0.75f);
    ASSERT_EQ(messageBoxes().size(), 1u) << "setParameter reports its own failure";
    EXPECT_EQ(fakeHost().callsOf(audioMasterAutomate).size(), 1u);
}

TEST_F(EffectTest, HostFailureDuringAutomationIsReported)
{
    // Set after the fixture has created the effect; the reset at the start of the next test clears
    // it again.
    fakeHost().throwOnAutomate = true;
    auto* core = static_cast<CEffect*>(effect->get()->object);
    core->setParameterAutomated(0, 0.3f);
    // The value is stored before the host is called, so the host's exception does not undo it. The
    // exception must end inside setParameterAutomated, since the test does not catch it.
    EXPECT_EQ(effect->getParameter(0), 0.3f);
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].caption, "Error");
    EXPECT_EQ(messageBoxes()[0].text,
              "CEffect::setParameterAutomated function!\nPlugin Host has a problem!\nID: 0\n"
              "Value: 0.30000\n");
}

}  // namespace
