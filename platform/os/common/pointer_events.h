// What the pointer reads answer while a backend hands a press or a wheel turn to its
// window's owner: the state as of that event, not the live one. A short click (a
// touchpad tap) is often handled after its release has happened, and the live
// buttons would say that the press never was.
//
// During the handling of a press, the first read of the buttons answers the press;
// each later read takes the window's next pending pointer event, in order. A release
// counts as two events: the pointer at the release point with the button still down,
// then the button up, so that a drag loop applies the last position before it ends.
// With nothing pending the live state answers, as it does between events. During a
// wheel turn every read answers the turn's own word.
#pragma once

#include <optional>

#include "platform/os/os.h"

namespace os {

struct PointerEvent {
    enum class Kind { Motion, Press, Release, Live };
    Kind kind = Kind::Live;
    Point where;       // in the window's pixels
    int buttons = 0;   // the ButtonBits word after the event
    int released = 0;  // for a release: the button bit that went up
};

// A backend's window, as the reads see its events.
class PointerEventSource {
public:
    // The window's oldest pending pointer event, a run of motion with one buttons
    // word taken as its last; with none pending, the live state (Kind::Live), given
    // only when no event older than that state can still arrive.
    virtual PointerEvent nextPointerEvent() = 0;

protected:
    ~PointerEventSource() = default;
};

// An event being handled on this thread; alive for the length of the handling.
class HandledPointer {
public:
    enum class Kind { Press, Wheel };
    HandledPointer(PointerEventSource& source, Kind kind, Point where, int buttons);
    ~HandledPointer();
    HandledPointer(const HandledPointer&) = delete;
    HandledPointer& operator=(const HandledPointer&) = delete;

    // The innermost event being handled on this thread, or null.
    static HandledPointer* current();
    // Puts another chain of handled events in place of this thread's and answers the
    // chain it replaces: a press on a stack of its own takes its chain with it.
    static HandledPointer* exchangeCurrent(HandledPointer* chain);
    // A window going away while its event is handled: the reads then answer no buttons.
    static void forgetSource(const PointerEventSource& source);

    bool isFrom(const PointerEventSource& window) const { return source == &window; }
    // The buttons word as the rules above give it.
    int buttons();
    // Whether the next read would find every button up, without taking its event: a
    // press handled after its release asks this, where a drag loop's reads would
    // first answer the release point with the button still down.
    bool buttonsAlreadyUp();
    // The pointer as of the event the buttons last answered, in the window's pixels.
    Point where() const { return position; }

private:
    PointerEvent takeNext();

    PointerEventSource* source;
    Kind kind;
    Point position;
    int word;
    bool answered = false;  // the handled event itself has been read
    int afterRelease = -1;  // the word once the release just read has gone up; -1: none
    std::optional<PointerEvent> lookahead;  // taken from the source, not yet read
    HandledPointer* outer;
};

}  // namespace os
