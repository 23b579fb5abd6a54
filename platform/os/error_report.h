// Failures never reach the host. The operations that the host or the window system
// call run their steps through runReported: a step that throws is shown in a message
// box with no owner window, captioned "Error", and the operation carries on or
// returns normally.
#pragma once

#include <cstdint>
#include <cstdio>
#include <exception>

#include "platform/os/os.h"

// One box with the text.
inline void showError(const char* text) { os::messageBox("Error", text); }

// One box with the text printed from the format and the arguments.
template <typename... Arguments>
void showError(const char* format, Arguments... arguments) {
    char text[256];
    std::snprintf(text, sizeof text, format, arguments...);
    showError(text);
}

// Runs step. When it throws, report runs with the standard exception it threw, or
// with null for any other kind; whatever the report itself throws is the caller's.
template <typename Step, typename Report>
void runReported(Step&& step, Report&& report) {
    try {
        step();
    } catch (const std::exception& error) {
        report(&error);
    } catch (...) {
        report(nullptr);
    }
}

// The report that shows the text, and after it a standard exception's own
// description in a second box.
inline auto reportAs(const char* text) {
    return [text](const std::exception* cause) {
        showError(text);
        if (cause != nullptr) showError(cause->what());
    };
}

// How far a store of a parameter got when it failed; the report shows the number.
enum class SetParameterStage : int {
    Storing = 0,
    InsideEditorControls = 2,
    TellingEditor = 4,
};

inline void showSetParameterFailure(SetParameterStage stage, int32_t index, float value) {
    showError("CEffect::setParameter function!\nDEBUG INFO: %d\nID: %d\nValue: %2.5f\n",
              int(stage), int(index), double(value));
}
