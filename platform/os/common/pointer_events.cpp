/*
 * Keeps a thread's handled events as a chain linked through outer, and works out what a read of
 * the buttons answers for the innermost one. The constructor puts an event on the chain and the
 * destructor takes it off, so events on one chain must end in the reverse order of their start. A
 * read in a press goes through the event's own word, the second half of a release and then the
 * source, while position changes only with an event taken from the source.
 */
#include "platform/os/common/pointer_events.h"

#include <utility>

namespace os {

namespace {

thread_local HandledPointer* innermost = nullptr;

}  // namespace

HandledPointer::HandledPointer(PointerEventSource& source, Kind kind, Point where, int buttons)
    : source(&source), kind(kind), position(where), word(buttons), outer(innermost) {
    innermost = this;
}

HandledPointer::~HandledPointer() { innermost = outer; }

HandledPointer* HandledPointer::current() { return innermost; }

HandledPointer* HandledPointer::exchangeCurrent(HandledPointer* chain) { return std::exchange(innermost, chain); }

void HandledPointer::forgetSource(const PointerEventSource& gone) {
    for (HandledPointer* handled = innermost; handled != nullptr; handled = handled->outer) {
        if (handled->source == &gone) handled->source = nullptr;
    }
}

int HandledPointer::buttons() {
    if (!answered || kind == Kind::Wheel) {
        answered = true;
        return word;
    }
    if (afterRelease >= 0) {
        word = afterRelease;
        afterRelease = -1;
        return word;
    }
    if (source == nullptr) {
        word = 0;
        return word;
    }
    const PointerEvent next = takeNext();
    position = next.where;
    if (next.kind == PointerEvent::Kind::Release) {
        // A left button release that leaves 0 reads as the left bit here, then as 0 from
        // afterRelease.
        word = next.buttons | next.released;
        afterRelease = next.buttons;
    } else {
        word = next.buttons;
    }
    return word;
}

bool HandledPointer::buttonsAlreadyUp() {
    constexpr int kAnyButton = kButtonLeft | kButtonMiddle | kButtonRight;
    if (!answered || kind == Kind::Wheel) return (word & kAnyButton) == 0;
    if (afterRelease >= 0) return (afterRelease & kAnyButton) == 0;
    if (source == nullptr) return true;
    // Kept for takeNext, so asking again takes no second event from the source.
    if (!lookahead) lookahead = source->nextPointerEvent();
    return (lookahead->buttons & kAnyButton) == 0;
}

PointerEvent HandledPointer::takeNext() {
    if (!lookahead) return source->nextPointerEvent();
    const PointerEvent next = *lookahead;
    lookahead.reset();
    return next;
}

}  // namespace os
