// Bounded text copies across the host boundary. A host's buffer size is never passed
// with a request, and a host's text may lack its terminator within any length we
// could trust, so every copy in either direction is cut to a size we chose and is
// always terminated.
#pragma once

#include <cstddef>

#include "platform/vst2/aeffect.h"

namespace vst2 {

// Copies at most capacity - 1 characters of source and a terminator into dest. A
// null source gives an empty text; a null dest or a capacity of 0 writes nothing.
// Answers the number of characters copied.
inline size_t copyText(char* dest, const char* source, size_t capacity)
{
    if (dest == nullptr || capacity == 0) {
        return 0;
    }
    size_t count = 0;
    if (source != nullptr) {
        while (count + 1 < capacity && source[count] != '\0') {
            dest[count] = source[count];
            ++count;
        }
    }
    dest[count] = '\0';
    return count;
}

// The longest texts the interface announces for the plug-in to write count
// characters; the terminator follows, as hosts allocate: a parameter's name, label
// and display, eight characters; a program's name, 24. Longer texts are cut.
constexpr size_t kParamTextCapacity = kVstMaxParamStrLen + 1;
constexpr size_t kProgramNameCapacity = kVstMaxProgNameLen + 1;

}  // namespace vst2
