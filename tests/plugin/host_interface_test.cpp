// The host-interface base on its own: what the record holds, where each host request
// goes, and what the base answers, through a probe effect that records its calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/vst2/audio_effect.h"
#include "tests/plugin/fake_host.h"

namespace {

// Kept outside the effect, so a test can still read it after the effect has been deleted;
// destroyed is how a deletion made by the base becomes visible.
struct ProbeLog {
    std::vector<std::string> calls;
    bool destroyed = false;
};

class ProbeEffect : public AudioEffectX {
public:
    // Four programs and three parameters; the program range test below depends on the four.
    ProbeEffect(audioMasterCallback host, ProbeLog& log) : AudioEffectX(host, 4, 3), log(log) {}
    ~ProbeEffect() override { log.destroyed = true; }

    void setParameter(int32_t index, float value) override
    {
        log.calls.push_back("setParameter " + std::to_string(index) + " " + std::to_string(value));
    }
    // The answer varies with the index, so a test can tell which index arrived: 1 gives 1.5. Reads
    // leave no entry in the log.
    float getParameter(int32_t index) override { return 0.5f + static_cast<float>(index); }
    void process(float**, float**, int32_t frames) override
    {
        log.calls.push_back("process " + std::to_string(frames));
    }
    void processReplacing(float**, float**, int32_t frames) override
    {
        log.calls.push_back("processReplacing " + std::to_string(frames));
    }
    void setProgram(int32_t program) override
    {
        log.calls.push_back("setProgram " + std::to_string(program));
        // Passed on because the base holds the number that effGetProgram answers; logging alone
        // would leave the current program unchanged.
        AudioEffectX::setProgram(program);
    }
    void setSampleRate(float rate) override
    {
        log.calls.push_back("setSampleRate");
        AudioEffectX::setSampleRate(rate);
    }
    void suspend() override { log.calls.push_back("suspend"); }
    void resume() override { log.calls.push_back("resume"); }

    // Must outlive the effect, since the destructor writes to it.
    ProbeLog& log;
};

class ProbeEditor : public AEffEditor {
public:
    ProbeEditor(AudioEffect* effect, ProbeLog& log) : AEffEditor(effect), log(log) {}

    bool open(void* parent) override
    {
        log.calls.push_back("open");
        // The base decides whether opening succeeds, and its answer must reach the host. Logging
        // comes first, so a refused open leaves an entry too.
        return AEffEditor::open(parent);
    }
    void close() override
    {
        log.calls.push_back("close");
        AEffEditor::close();
    }
    void idle() override { log.calls.push_back("idle"); }
    int32_t onKeyDown(VstKeyCode& key) override
    {
        // virt and modifier are single bytes; to_string promotes them to int, so they appear as
        // numbers and not as characters.
        log.calls.push_back("keyDown " + std::to_string(key.character) + " " +
                            std::to_string(key.virt) + " " + std::to_string(key.modifier));
        return 1;
    }
    int32_t onKeyUp(VstKeyCode& key) override
    {
        log.calls.push_back("keyUp " + std::to_string(key.virt));
        return 1;
    }
    bool setKnobMode(int32_t mode) override
    {
        log.calls.push_back("knobMode " + std::to_string(mode));
        return true;
    }

    ProbeLog& log;
};

class HostInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override { resetFakeHost(); }
    void TearDown() override
    {
        // After effClose the effect is already gone, and deleting it here again would free it
        // twice.
        if (!log.destroyed) {
            delete effect;
        }
    }

    // Goes through the function pointer in the record, as a host does, so the base's static entry
    // point is tested along with the method behind it.
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f)
    {
        AEffect* record = effect->getAeffect();
        return record->dispatcher(record, opcode, index, value, ptr, opt);
    }
    // The tests leave the new editor with the effect, except the one that deletes it by hand.
    ProbeEditor* giveEditor()
    {
        auto* editor = new ProbeEditor(effect, log);
        effect->setEditor(editor);
        return editor;
    }

    // Declared before effect because members are initialised in this order and the effect takes a
    // reference to the log. Both are built before SetUp runs, so the fake host is reset after the
    // effect's construction.
    ProbeLog log;
    ProbeEffect* effect = new ProbeEffect(fakeHostCallback, log);
};

TEST_F(HostInterfaceTest, RecordAtConstruction)
{
    const AEffect* record = effect->getAeffect();
    EXPECT_EQ(record->magic, kEffectMagic);
    EXPECT_EQ(record->numPrograms, 4);
    EXPECT_EQ(record->numParams, 3);
    EXPECT_EQ(record->object, effect);
    EXPECT_EQ(record->flags & effFlagsHasEditor, 0);
    EXPECT_EQ(record->processDoubleReplacing, nullptr);
    EXPECT_EQ(effect->getSampleRate(), 44100.0f);
    EXPECT_EQ(effect->getBlockSize(), 1024);
    EXPECT_EQ(dispatch(effGetProgram), 0);
}

TEST_F(HostInterfaceTest, EntryPointsReachTheObject)
{
    AEffect* record = effect->getAeffect();
    // The probe ignores the buffers, so null will do for them. Different frame counts, 7 and 9,
    // show that the two processing entries are not swapped, and to_string's six decimals explain
    // 0.250000.
    record->setParameter(record, 2, 0.25f);
    EXPECT_EQ(record->getParameter(record, 1), 1.5f);
    record->process(record, nullptr, nullptr, 7);
    record->processReplacing(record, nullptr, nullptr, 9);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"setParameter 2 0.250000", "process 7",
                                                    "processReplacing 9"}));
}

TEST_F(HostInterfaceTest, SetProgramOnlyBelowTheProgramCount)
{
    // With four programs, 0 and 3 are the edges of the valid range. The others must be dropped
    // before the virtual call, so they are missing from the log and 3 stays current.
    for (intptr_t number : {-1, 0, 3, 4, 100}) {
        dispatch(effSetProgram, 0, number);
    }
    EXPECT_EQ(log.calls, (std::vector<std::string>{"setProgram 0", "setProgram 3"}));
    EXPECT_EQ(dispatch(effGetProgram), 3);
}

TEST_F(HostInterfaceTest, SampleRateAndBlockSize)
{
    // The block size travels in value and the rate in opt.
    dispatch(effSetBlockSizeAndSampleRate, 0, 256, nullptr, 96000.0f);
    EXPECT_EQ(effect->getBlockSize(), 256);
    EXPECT_EQ(effect->getSampleRate(), 96000.0f);
    EXPECT_TRUE(log.calls.empty()) << "the combined request only stores the values";

    dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch(effSetBlockSize, 0, 64);
    EXPECT_EQ(effect->getSampleRate(), 48000.0f);
    EXPECT_EQ(effect->getBlockSize(), 64);
    // One entry for two requests, because the probe does not override the block size setter.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"setSampleRate"}));
}

TEST_F(HostInterfaceTest, MainsSwitchSuspendsAndResumes)
{
    // A value of 1 resumes and 0 suspends.
    dispatch(effMainsChanged, 0, 1);
    dispatch(effMainsChanged, 0, 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"resume", "suspend"}));
}

TEST_F(HostInterfaceTest, AnswersOfTheBase)
{
    // The preset text shows that the requests given this buffer leave it untouched when they
    // answer 0.
    char buffer[64] = "kept";
    EXPECT_EQ(dispatch(effGetPlugCategory), 0);
    EXPECT_EQ(dispatch(effGetTailSize), 0);
    EXPECT_EQ(dispatch(effGetVstVersion), 2200);
    EXPECT_EQ(dispatch(effGetNumProgramCategories), 1);
    EXPECT_EQ(dispatch(effGetChunk, 0, 0, buffer), 0);
    EXPECT_EQ(dispatch(effSetChunk, 0, 0, buffer), 0);
    EXPECT_EQ(dispatch(effCanDo, 0, 0, buffer), 0);
    EXPECT_EQ(dispatch(effGetEffectName, 0, 0, buffer), 0);
    EXPECT_STREQ(buffer, "kept");
}

TEST_F(HostInterfaceTest, TextRequestsWithoutABufferAreIgnored)
{
    // dispatch passes a null ptr by default. Each opcode here would read or write through it, so
    // the base has to check before doing so and answer 0.
    for (int32_t opcode : {effGetProgramName, effSetProgramName, effGetParamLabel,
                           effGetParamDisplay, effGetParamName, effGetEffectName,
                           effGetVendorString, effGetProductString, effCanDo,
                           effGetProgramNameIndexed, effGetInputProperties,
                           effGetOutputProperties, effProcessEvents, effEditGetRect}) {
        EXPECT_EQ(dispatch(opcode), 0) << "opcode " << opcode;
    }
}

TEST_F(HostInterfaceTest, EditorRequestsWithoutAnEditorDoNothing)
{
    // Usable pointers are passed, so the missing editor is the only reason left for answering 0.
    int window = 0;
    ERect* rect = nullptr;
    EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 0);
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, &window), 0);
    EXPECT_EQ(dispatch(effEditIdle), 0);
    EXPECT_EQ(dispatch(effEditKeyDown, 65, VKEY_LEFT), 0);
    EXPECT_EQ(dispatch(effEditClose), 0);
    EXPECT_EQ(dispatch(effSetEditKnobMode, 0, 2), 0);
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(HostInterfaceTest, EditorRequestsReachTheEditorAndIdleOnlyWhileOpen)
{
    giveEditor();
    EXPECT_NE(effect->getAeffect()->flags & effFlagsHasEditor, 0);
    // Any non-null address serves as the parent window here; a null parent is refused, as the next
    // test shows.
    int window = 0;

    dispatch(effEditIdle);  // closed: hosts do this, and it must do nothing
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, &window), 1);
    dispatch(effEditIdle);
    // The character comes in index, the virtual key in value and the modifier as a float in opt:
    // 65, VKEY_UP and 8.0 are logged as 65 12 8.
    EXPECT_EQ(dispatch(effEditKeyDown, 65, VKEY_UP, nullptr, 8.0f), 1);
    // 1e9 is far beyond the one-byte modifier, yet the key must still be delivered. The log entry
    // leaves the modifier out, so no particular result is required of it.
    EXPECT_EQ(dispatch(effEditKeyUp, 65, VKEY_DOWN, nullptr, 1e9f), 1);
    EXPECT_EQ(dispatch(effSetEditKnobMode, 0, 2), 1);
    dispatch(effEditClose);
    dispatch(effEditIdle);

    // Three idle requests were sent, but only the one between open and close may appear.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"open", "idle", "keyDown 65 12 8", "keyUp 14",
                                                    "knobMode 2", "close"}));
}

TEST_F(HostInterfaceTest, EditorThatFailsToOpenGetsNoIdle)
{
    giveEditor();
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, nullptr), 0);
    dispatch(effEditIdle);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"open"}));
}

TEST_F(HostInterfaceTest, EditorRectangleComesFromTheEditor)
{
    giveEditor();
    ERect* rect = nullptr;
    // The probe does not override the rectangle, so this is the answer of AEffEditor, stored
    // through the pointer's address.
    EXPECT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_NE(rect, nullptr);
}

TEST_F(HostInterfaceTest, DestroyedEditorUnregistersItself)
{
    ProbeEditor* editor = giveEditor();
    effect->setEditor(editor);  // handed over again, as a self-registering editor is
    EXPECT_EQ(effect->getEditor(), editor);
    delete editor;
    // Both the pointer and the flag must be cleared, or deleting the effect in TearDown would meet
    // an editor that no longer exists.
    EXPECT_EQ(effect->getEditor(), nullptr);
    EXPECT_EQ(effect->getAeffect()->flags & effFlagsHasEditor, 0);
    dispatch(effEditIdle);
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(HostInterfaceTest, CloseDestroysTheEffectAndItsEditor)
{
    giveEditor();
    // From here effect dangles, so the check reads the log instead, and TearDown skips its delete.
    EXPECT_EQ(dispatch(effClose), 1);
    EXPECT_TRUE(log.destroyed);
}

TEST_F(HostInterfaceTest, CallsToTheHost)
{
    // Does two things: sets the effect's own parameter, seen in the probe's log, and tells the
    // host, seen as the first recorded call.
    effect->setParameterAutomated(2, 0.75f);
    effect->wantEvents(1);
    // endEdit runs only if beginEdit answered false, and the count of six calls below needs both.
    EXPECT_TRUE(effect->beginEdit(4) == false && effect->endEdit(4) == false);
    effect->masterIdle();
    EXPECT_EQ(effect->getMasterVersion(), 2400);

    const auto& calls = fakeHost().calls;
    // ASSERT stops the test here on a short list, before the indexing below runs past its end.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].opcode, audioMasterAutomate);
    EXPECT_EQ(calls[0].index, 2);
    EXPECT_EQ(calls[0].opt, 0.75f);
    EXPECT_EQ(calls[1].opcode, audioMasterWantMidi);
    EXPECT_EQ(calls[1].value, 1);
    EXPECT_EQ(calls[2].opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls[2].index, 4);
    EXPECT_EQ(calls[3].opcode, audioMasterEndEdit);
    EXPECT_EQ(calls[4].opcode, audioMasterIdle);
    EXPECT_EQ(calls[5].opcode, audioMasterVersion);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"setParameter 2 0.750000"}));
}

TEST_F(HostInterfaceTest, CallsToTheHostWithoutACallbackAnswerZero)
{
    // Declared before hostless so that it is still alive when that destructor writes to it.
    ProbeLog quietLog;
    ProbeEffect hostless(nullptr, quietLog);
    hostless.setParameterAutomated(0, 0.5f);
    hostless.wantEvents(1);
    hostless.masterIdle();
    EXPECT_EQ(hostless.getMasterVersion(), 0);
    EXPECT_FALSE(hostless.beginEdit(0));
    EXPECT_FALSE(hostless.endEdit(0));
    // The parameter is still set locally even when there is no host to tell.
    EXPECT_EQ(quietLog.calls, (std::vector<std::string>{"setParameter 0 0.500000"}));
}

TEST(DecibelText, GainsAndLimits)
{
    struct Case {
        float gain;
        int32_t maxLen;
        const char* text;
    };
    // The text is 20 * log10(gain) with two decimals: 10 gives 20.00 and 0.1 gives -20.00. Zero
    // and negative gains have no logarithm and become -oo. maxLen includes the terminator, so a
    // limit of 3 cuts 20.00 to 20.
    const Case cases[] = {
        {0.0f, 16, "-oo"}, {-1.0f, 16, "-oo"}, {1.0f, 16, "0.00"},
        {10.0f, 16, "20.00"}, {0.1f, 16, "-20.00"}, {10.0f, 3, "20"},
    };
    for (const Case& c : cases) {
        char text[16];
        // Leaves no zero byte in the buffer, so the terminator can come only from dB2string.
        std::memset(text, 'x', sizeof text);
        AudioEffect::dB2string(c.gain, text, c.maxLen);
        EXPECT_STREQ(text, c.text) << c.gain;
    }
}

}  // namespace
