// The binary records where hosts and plug-ins meet: every field at the offset that
// other hosts' code expects, for 32-bit and for 64-bit pointers alike. A field moved
// by a type of the wrong width would read garbage in a real host without a crash.
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/vst2/aeffect.h"

namespace {

struct FieldCase {
    const char* name;
    size_t offset;
    size_t offset32;  // with 4-byte pointers
    size_t offset64;  // with 8-byte pointers
};

size_t expectedFor(const FieldCase& c) { return sizeof(void*) == 8 ? c.offset64 : c.offset32; }

#define FIELD(record, field, at32, at64) FieldCase{#field, offsetof(record, field), at32, at64}

TEST(RecordLayout, AEffectFieldsSitWhereHostsReadThem) {
    const FieldCase fields[] = {
        FIELD(AEffect, magic, 0, 0),
        FIELD(AEffect, dispatcher, 4, 8),
        FIELD(AEffect, process, 8, 16),
        FIELD(AEffect, setParameter, 12, 24),
        FIELD(AEffect, getParameter, 16, 32),
        FIELD(AEffect, numPrograms, 20, 40),
        FIELD(AEffect, numParams, 24, 44),
        FIELD(AEffect, numInputs, 28, 48),
        FIELD(AEffect, numOutputs, 32, 52),
        FIELD(AEffect, flags, 36, 56),
        FIELD(AEffect, resvd1, 40, 64),
        FIELD(AEffect, resvd2, 44, 72),
        FIELD(AEffect, initialDelay, 48, 80),
        FIELD(AEffect, realQualities, 52, 84),
        FIELD(AEffect, offQualities, 56, 88),
        FIELD(AEffect, ioRatio, 60, 92),
        FIELD(AEffect, object, 64, 96),
        FIELD(AEffect, user, 68, 104),
        FIELD(AEffect, uniqueID, 72, 112),
        FIELD(AEffect, version, 76, 116),
        FIELD(AEffect, processReplacing, 80, 120),
        FIELD(AEffect, processDoubleReplacing, 84, 128),
        FIELD(AEffect, future, 88, 136),
    };
    for (const FieldCase& field : fields) EXPECT_EQ(field.offset, expectedFor(field)) << field.name;
    EXPECT_EQ(sizeof(AEffect), sizeof(void*) == 8 ? 192u : 144u);
}

TEST(RecordLayout, SmallRecordsKeepTheirSizes) {
    const FieldCase fields[] = {
        FIELD(VstEvents, numEvents, 0, 0),
        FIELD(VstEvents, reserved, 4, 8),
        FIELD(VstEvents, events, 8, 16),
        FIELD(VstPinProperties, flags, 64, 64),
        FIELD(VstPinProperties, arrangementType, 68, 68),
        FIELD(VstPinProperties, shortLabel, 72, 72),
        FIELD(VstKeyCode, virt, 4, 4),
        FIELD(VstKeyCode, modifier, 5, 5),
    };
    for (const FieldCase& field : fields) EXPECT_EQ(field.offset, expectedFor(field)) << field.name;
    EXPECT_EQ(sizeof(VstPinProperties), 128u);
    EXPECT_EQ(sizeof(ERect), 8u);
    EXPECT_EQ(sizeof(VstKeyCode), 8u);
}

}  // namespace
