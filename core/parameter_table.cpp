#include "core/parameter_table.h"

// The names are eight characters wide, padded with spaces, as hosts show them.
const ParameterSpec ParameterTable[kNumParams] = {
    {0, " Warp   ", 0.2f, true},
    {0, " Pitch  ", 0.35f, true},
    {0, " Filter ", 0.0f, true},
    {0, " RevAmt ", 0.25f, true},
    {0, " RoomSz ", 0.36f, true},
};
