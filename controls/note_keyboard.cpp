#include "controls/note_keyboard.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/bitmap.h"

namespace {

// The key tables span two octaves, which is as many as the keyboard shows.
constexpr int kMaxOctaves = 2;
constexpr int kFirstNote = 48;
constexpr int kNoKey = -1;

// Semitone offsets of the white keys, left to right.
constexpr int kWhiteKeys[14] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23};
// The black key in the gap after each white key, where there is one.
constexpr int kBlackKeys[15] = {1,  3,  kNoKey, 6,  8,  10,     kNoKey, 13,
                                15, kNoKey, 18, 20, 22, kNoKey, kNoKey};

}  // namespace

int noteOfValue(float value) {
    return int(std::floor(double(drawnValue(value)) * 128.0 + 0.5)) - 1;
}

float valueOfNote(int note) { return float(note + 1) * 0.0078125f; }

CNoteKeyboard::CNoteKeyboard(const CRect& size, CControlListener* listener, long tag,
                             const NoteKeyboardSettings& settings)
    : CGroupControl(size, listener, tag,
                    {.background = settings.background,
                     .altBackground = settings.altBackground,
                     .handleBitmap = settings.markerStrip,
                     .altHandleBitmap = settings.altMarkerStrip,
                     .drawOrigin = settings.drawOrigin}),
      // The mouse divides by the white key count and reads the two-octave tables.
      octaveCount(std::clamp(settings.octaveCount, 1, kMaxOctaves)),
      keyboardHeight(settings.keyboardHeight),
      blackKeyHeight(settings.blackKeyHeight),
      lowestNote(kFirstNote) {}

void CNoteKeyboard::draw(CDrawContext* context) {
    drawOffscreen(context, currentBackground(), kBlackCColor, [&](CDrawContext& surface) {
        CBitmap* strip = currentHandle();
        if (!strip) {
            return;
        }
        const CRect target(drawOrigin.x, drawOrigin.y, drawOrigin.x + strip->getWidth(),
                           drawOrigin.y + keyboardHeight);
        for (CGroupMemberLink* link = members.next; link; link = link->next) {
            const int note = noteOfValue(link->memberControl()->getValue());
            if (note >= lowestNote && note <= highestNote()) {
                strip->drawTransparent(&surface, target,
                                       CPoint(0, (note - lowestNote) * keyboardHeight));
            }
        }
    });
}

int CNoteKeyboard::keyOffsetAt(int x, int y) const {
    const int keyboardWidth = handleBitmap->getWidth();
    const int whiteCount = 7 * octaveCount;
    if (y >= blackKeyHeight) {
        return kWhiteKeys[(whiteCount * x) / keyboardWidth];
    }
    // The black keys sit over the gaps, half a white key to the right.
    const int half = (size.width() / whiteCount) >> 1;
    const int gap = ((x - half) * whiteCount) / keyboardWidth;
    return gap < 0 ? kNoKey : kBlackKeys[gap];
}

CControl* CNoteKeyboard::memberFor(int note) const {
    for (CGroupMemberLink* link = members.next; link; link = link->next) {
        if (noteOfValue(link->memberControl()->getValue()) == note) {
            return link->memberControl();
        }
    }
    for (CGroupMemberLink* link = members.next; link; link = link->next) {
        const int held = noteOfValue(link->memberControl()->getValue());
        if (held < lowestNote || held >= highestNote()) {
            return link->memberControl();
        }
    }
    return nullptr;
}

void CNoteKeyboard::mouse(CDrawContext* context, CPoint& where) {
    const int buttons = context->getMouseButtons();
    if (!(buttons & os::kButtonLeft)) {
        return;
    }
    if (isResetGesture(buttons)) {
        resetMembersToDefault(context);
        return;
    }
    const int x = where.x - size.left - drawOrigin.x;
    const int y = where.y - size.top - drawOrigin.y;
    // Without a marker strip the keyboard has no width and takes no clicks.
    const int keyboardWidth = handleBitmap ? handleBitmap->getWidth() : 0;
    if (x < 0 || y < 0 || y >= keyboardHeight || x >= keyboardWidth) {
        return;
    }
    const int offset = keyOffsetAt(x, y);
    if (offset != kNoKey) {
        const int note = lowestNote + offset;
        if (CControl* member = memberFor(note)) {
            const bool held = noteOfValue(member->getValue()) == note;
            member->setValue(held ? 0.0f : valueOfNote(note));
            notifyMember(context, member);
        }
    }
    // Without an edit gesture: the note changed at the press.
    holdUntilReleased(context);
}

void CNoteKeyboard::onKey(int virtualKey, KeyModifiers) {
    if (virtualKey != kKeyLeft && virtualKey != kKeyRight) {
        return;
    }
    for (CGroupMemberLink* link = members.next; link; link = link->next) {
        CControl* member = link->memberControl();
        const int note = noteOfValue(member->getValue());
        if (note == -1) {
            continue;
        }
        // A note may wander a few semitones past either end, unseen, before it drops.
        if (virtualKey == kKeyLeft) {
            member->setValue(note < lowestNote - 3 ? 0.0f : valueOfNote(note - 1));
        } else {
            member->setValue(note > highestNote() + 2 ? 0.0f : valueOfNote(note + 1));
        }
        notifyMember(nullptr, member);
    }
}
