// The layout factory and the editor over a random layout of ten records: kinds in
// and outside the 24, members before or without their group, negative and huge
// rectangles and words, bitmap numbers outside the editor's, any tags and step
// rules. The editor opens it, idles under a random pointer, keys, presses and
// parameter changes, and closes.
#include <bit>
#include <cstring>

#include "editor/effect_editor.h"
#include "plugin/effect.h"
#include "tests/fuzz/fuzz_host.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using fuzz::FuzzInput;

constexpr int kMaxSteps = 200;
constexpr int kFieldCount = int(sizeof(ControlSpec) / sizeof(uint32_t));

// One value for field number field of a record, leaning on what each field means.
uint32_t fieldValue(FuzzInput& in, int field) {
    const bool anything = in.below(4) == 0;
    switch (field) {
    case 0:  // kind: mostly the 24 and their neighbours
        return uint32_t(anything ? in.anyInt() : int32_t(in.below(26)) - 1);
    case 1:  // tag
        return uint32_t(anything ? in.anyInt() : int32_t(in.below(8)) - 2);
    case 2:  // x, y
    case 3:
        return uint32_t(anything ? in.anyInt() : int32_t(in.below(340)) - 10);
    case 4:  // width, height, either sign
    case 5:
        return uint32_t(anything ? in.anyInt() : int32_t(in.below(240)) - 40);
    case 6:  // the five bitmap numbers
    case 7:
    case 8:
    case 9:
    case 10:
        return uint32_t(anything ? in.anyInt() : int32_t(in.below(10)) - 1);
    case 17:  // stepFunctionIndex
        return uint32_t(anything ? in.anyInt() : int32_t(in.below(12)) - 1);
    case 18:  // keySteps
    case 31:  // initialValue
        return std::bit_cast<uint32_t>(in.anyFloat());
    case 19:  // stepArgument: read as a float by the one rule that uses it
        return in.flag() ? std::bit_cast<uint32_t>(in.anyFloat()) : in.word();
    default:  // offsets, origins, flags, the ten words (numbers, bitmaps, colours), style
        if (anything) return uint32_t(in.anyInt());
        return in.flag() ? uint32_t(int32_t(in.below(40)) - 4) : in.word();
    }
}

ControlSpec anyRecord(FuzzInput& in) {
    uint32_t fields[kFieldCount];
    for (int field = 0; field < kFieldCount; ++field) fields[field] = fieldValue(in, field);
    ControlSpec record;
    std::memcpy(&record, fields, sizeof record);
    return record;
}

float anyFloat(FuzzInput& in) { return in.anyFloat(); }

ControlSpec gRecords[kControlCount];
const EditorLayout gLayout = {gRecords, kControlCount, FactoryTable, kFactoryRowCount};

AEffEditor* createLayoutEditor(AudioEffectX* effect) {
    auto* editor = new CEffectEditor(effect, *static_cast<CEffect*>(effect), gLayout);
    if (!editor->bitmapsLoaded()) {
        delete editor;
        return nullptr;
    }
    return editor;
}

intptr_t call(AEffect* effect, int32_t opcode, intptr_t value = 0, void* ptr = nullptr) {
    return effect->dispatcher(effect, opcode, 0, value, ptr, 0.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    for (ControlSpec& record : gRecords) record = anyRecord(in);
    fuzz::HeadlessDesk desk(in, anyFloat);
    AEffect* effect = createEffectInstance(fuzz::hostCallback, createLayoutEditor);
    if (effect == nullptr) return 0;

    call(effect, effEditOpen, 0, desk.hostWindow());
    bool open = true;
    for (int step = 0; step < kMaxSteps && !in.empty(); ++step) {
        switch (in.below(10)) {
        case 0:
        case 1:
        case 2:
            call(effect, effEditIdle);
            break;
        case 3:
            effect->setParameter(effect, in.flag() ? int32_t(in.below(8)) - 2 : in.anyInt(),
                                 in.anyFloat());
            break;
        case 4:
            call(effect, effSetProgram, in.below(64));
            break;
        case 5:
            if (open) {
                call(effect, effEditClose);
            } else {
                call(effect, effEditOpen, 0, desk.hostWindow());
            }
            open = !open;
            break;
        default:
            desk.act();
            break;
        }
    }
    if (open) call(effect, effEditClose);
    call(effect, effClose);
    return 0;
}
