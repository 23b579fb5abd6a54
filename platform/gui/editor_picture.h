// Pictures of an editor as the headless system draws it: what the README shows and
// what the real-window tests compare their screenshots with.
#pragma once

class AEffGUIEditor;

// Opens the editor on a fake window of its size, runs one idle, writes what its frame
// shows to path as PNG and closes it again. Answers a process exit status (0 when the
// picture was written), having said on standard error what went wrong.
int writeEditorPicture(AEffGUIEditor* editor, const char* path);
