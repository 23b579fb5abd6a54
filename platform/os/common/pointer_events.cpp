#include "platform/os/common/pointer_events.h"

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
    const PointerEvent next = source->nextPointerEvent();
    position = next.where;
    if (next.kind == PointerEvent::Kind::Release) {
        word = next.buttons | next.released;
        afterRelease = next.buttons;
    } else {
        word = next.buttons;
    }
    return word;
}

}  // namespace os
