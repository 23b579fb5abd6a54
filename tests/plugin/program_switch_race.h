// Two threads switching programs at once, as hosts with a user-interface thread and
// an automation thread of their own do: the same scenario for the effect linked in
// and for the built module loaded through its record.
#pragma once

#include "tests/plugin/fake_host.h"

// Gives four programs values no other program holds, lets two threads switch among
// them at once, then expects every program to hold its own values still.
void expectProgramSwitchesFromTwoThreadsKeepEachProgramsValues(const HostedEffect& effect);
