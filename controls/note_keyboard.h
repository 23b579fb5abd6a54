// A piano keyboard on which the user picks notes: each member holds one note, so a
// keyboard of n members holds up to n notes. A click toggles a key; the left and right
// arrow keys move every held note by a semitone.
#pragma once

#include "controls/group_control.h"

// The note under a member's value: value = (note + 1) / 128, value 0 for none (-1).
int noteOfValue(float value);
float valueOfNote(int note);

struct NoteKeyboardSettings {
    CBitmap* background = nullptr;
    CBitmap* altBackground = nullptr;
    CBitmap* markerStrip = nullptr;
    CBitmap* altMarkerStrip = nullptr;
    CPoint drawOrigin = CPoint();
    int octaveCount = 0;
    int keyboardHeight = 0;
    int blackKeyHeight = 0;
};

class CNoteKeyboard : public CGroupControl {
public:
    // The marker strip holds one frame per shown note, each keyboardHeight tall, with
    // that key marked; its width is the keyboard's width for the mouse. drawOrigin is
    // the keyboard's top left corner inside the control.
    CNoteKeyboard(const CRect& size, CControlListener* listener, long tag,
                  const NoteKeyboardSettings& settings);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    void onKey(int virtualKey, KeyModifiers modifiers) override;

    int getOctaveCount() const { return octaveCount; }
    int getKeyboardHeight() const { return keyboardHeight; }
    int getBlackKeyHeight() const { return blackKeyHeight; }
    int getLowestNote() const { return lowestNote; }
    // The top C: the highest note shown.
    int highestNote() const { return lowestNote + 12 * octaveCount; }

protected:
    ~CNoteKeyboard() override = default;

private:
    // The semitone offset of the key under a keyboard-local point, or -1 for none.
    int keyOffsetAt(int x, int y) const;
    // The member holding the note, else the first one holding no shown note (the top
    // C counts as free); null when every member holds a note that can be clicked.
    CControl* memberFor(int note) const;

    int octaveCount;
    int keyboardHeight;
    int blackKeyHeight;
    int lowestNote;
};
