// Ctrl+C and termination requests, turned into a flag that long-running commands
// poll so that they can finish cleanly: close the editor, remove a temporary file.
#pragma once

void installStopRequestHandler();
bool stopRequested();
