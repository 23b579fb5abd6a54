/*
 * Sends clicks, arrow keys and draws to a CNoteKeyboard and reads the outcome from three places:
 * the values of its member controls, the calls the listener recorded and the pixels of the frame.
 * The keyboard stores no notes of its own here; a note is a member's value, converted by
 * valueOfNote and noteOfValue. makeKeyboard replaces both the keyboard and the member list, but
 * the listener lives as long as the test, so loops that count calls must clear them between cases.
 */
#include <gtest/gtest.h>

#include "controls/note_keyboard.h"
#include "group_harness.h"

namespace controls_test {
namespace {

// The colours must differ, because the tests find markers and count untouched background by exact
// pixel value.
constexpr uint32_t kKeys = 0xF0F0E0;
constexpr uint32_t kMark = 0xD02020;
constexpr uint32_t kWhite = 0xFFFFFF;

// Two octaves of 14 white keys, 10 pixels each: a keyboard 140 x 40 whose black keys
// are 24 tall, at (5, 5) inside a 150 x 50 control at (20, 100). Keyboard point (x, y)
// is frame point (25 + x, 105 + y).
constexpr int kHeight = 40;
// Two octaves of 12 notes plus the top C: 48 to 72.
constexpr int kNotes = 25;

// Frame k of the marker strip marks note 48 + k with one pixel at (2k + 1, 35); the
// rest is white, which draws as transparent.
BitmapRef markerStrip() {
    std::vector<uint32_t> pixels(size_t(140 * kHeight * kNotes), kWhite);
    // Each frame uses its own column, so several markers drawn over one another stay
    // distinguishable. Note 61 is k = 13: row 13 * 40 + 35 = 555 of the strip, column 27.
    for (int k = 0; k < kNotes; ++k) pixels[size_t(k * kHeight + 35) * 140 + 2 * k + 1] = kMark;
    return BitmapRef(new CBitmap(140, kHeight * kNotes, pixels));
}

class NoteKeyboardTest : public GroupTest {
protected:
    // Members in list order hold the notes given (-1 for none).
    void makeKeyboard(std::vector<int> notes, int octaves = 2) {
        keyboard = add(new CNoteKeyboard(CRect(20, 100, 170, 150), &listener, 6,
                                         {.background = background.get(),
                                          .markerStrip = strip.get(),
                                          .drawOrigin = CPoint(5, 5),
                                          .octaveCount = octaves,
                                          .keyboardHeight = kHeight,
                                          .blackKeyHeight = 24}));
        members.assign(notes.size(), nullptr);
        // Built from last to first because a new member goes to the front of the group's list;
        // members[0] therefore ends up first. The test before the decrement lets the unsigned
        // index reach 0 and makes an empty list add nothing.
        for (size_t i = notes.size(); i-- > 0;) {
            members[i] = addMember(keyboard, long(i), valueOfNote(notes[i]));
        }
    }
    std::vector<int> heldNotes() const {
        std::vector<int> notes;
        for (CControl* m : members) notes.push_back(noteOfValue(m->getValue()));
        return notes;
    }
    void click(int x, int y) { press(keyboard, CPoint(25 + x, 105 + y), os::kButtonLeft); }
    // Whether the frame shows note's marker.
    bool marked(int note) const { return framePixel(25 + 2 * (note - 48) + 1, 105 + 35) == kMark; }

    BitmapRef background = solidBitmap(150, 50, kKeys);
    BitmapRef strip = markerStrip();
    CNoteKeyboard* keyboard = nullptr;
    std::vector<CControl*> members;
};

TEST_F(NoteKeyboardTest, NotesAndValuesConvert) {
    // A value is (note + 1) / 128, which leaves 0 free to mean no note: 48 gives 49/128 and -1
    // gives 0.
    EXPECT_FLOAT_EQ(valueOfNote(48), 49.0f / 128.0f);
    EXPECT_FLOAT_EQ(valueOfNote(-1), 0.0f);
    EXPECT_EQ(noteOfValue(0.0f), -1);
    EXPECT_EQ(noteOfValue(49.0f / 128.0f), 48);
    // A value a fraction of a step too high still reads as the same note.
    EXPECT_EQ(noteOfValue(49.4f / 128.0f), 48);
}

TEST_F(NoteKeyboardTest, AClickPicksTheKeyUnderThePointer) {
    struct Case {
        int x;
        int y;
        int note;  // -1: no key
    };
    // White keys follow x / 10, so 139 gives the 14th, note 71. In the top 24 rows only black keys
    // count, at (x - 5) / 10: 14 gives slot 0, note 49, while 25 gives slot 2, between E and F,
    // where there is none.
    const Case cases[] = {
        {0, 30, 48},    {9, 39, 48},    {10, 30, 50},  {139, 30, 71},  // white keys
        {5, 10, 49},    {14, 23, 49},   {15, 10, 51},  {35, 10, 54},   // black keys
        {25, 10, -1},   {34, 10, -1},   {65, 10, -1},  {135, 10, -1},  // gaps without one
        {0, 10, 49},  // the division truncates: the first black key reaches the left edge
        {-1, 30, -1},   {140, 30, -1},  {5, -1, -1},   {5, 40, -1},     // off the keyboard
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // Fresh members keep one case's note from being toggled off by the next. The second free
        // member shows that a click fills only one.
        makeKeyboard({-1, -1});
        click(c.x, c.y);
        EXPECT_EQ(heldNotes(), (std::vector<int>{c.note, -1}));
        EXPECT_EQ(listener.calls.size(), c.note == -1 ? 0u : 1u);
        listener.calls.clear();
    }
    EXPECT_TRUE(editGestures().empty()) << "no edit gesture";
}

TEST_F(NoteKeyboardTest, AClickTogglesItsNoteInTheFirstFreeMember) {
    // The top C (72) counts as free; 47 lies below the keyboard.
    makeKeyboard({50, -1, 72, 47});
    click(0, 30);  // note 48 into the first member without a clickable note
    EXPECT_EQ(heldNotes(), (std::vector<int>{50, 48, 72, 47}));
    click(10, 30);  // 50 again: removed
    EXPECT_EQ(heldNotes(), (std::vector<int>{-1, 48, 72, 47}));
    click(10, 30);  // and back into the first free member
    EXPECT_EQ(heldNotes(), (std::vector<int>{50, 48, 72, 47}));
    // Note 52 overwrites the 72, and the next click's 53 overwrites the 47: neither old note can
    // be clicked away, so their members are open to new ones.
    click(20, 30);
    EXPECT_EQ(heldNotes(), (std::vector<int>{50, 48, 52, 47}));
    click(30, 30);
    EXPECT_EQ(heldNotes(), (std::vector<int>{50, 48, 52, 53}));
    ASSERT_EQ(listener.calls.size(), 5u);
    // The second call is the removal of 50, reported as value 0 from the member that held it.
    EXPECT_EQ(listener.calls[1].control, members[0]);
    EXPECT_FLOAT_EQ(listener.calls[1].value, 0.0f);
    EXPECT_TRUE(listener.calls[1].withContext);

    // Full: an unmarked key changes nothing.
    listener.calls.clear();
    // This is note 55. The four members now hold clickable notes, so none can take it.
    click(40, 30);
    EXPECT_EQ(heldNotes(), (std::vector<int>{50, 48, 52, 53}));
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(NoteKeyboardTest, HoldsTheMouseUntilReleasedWithTheDragFlagSet) {
    makeKeyboard({-1});
    bool flagSeen = false;
    // The press is at keyboard point (5, 30), note 48. The move to (35, 30) lies over note 53,
    // which must not be picked; the callback samples the drag flag while the button is still down.
    press(keyboard, CPoint(30, 135), os::kButtonLeft, {{60, 135, os::kButtonLeft}},
          [&] { flagSeen = frame->isMouseDragActive(); });
    EXPECT_TRUE(flagSeen);
    EXPECT_EQ(heldNotes(), (std::vector<int>{48})) << "the press alone picks the key";
    // Any press without the left button does nothing.
    press(keyboard, CPoint(30, 135), os::kButtonRight);
    EXPECT_EQ(heldNotes(), (std::vector<int>{48}));
}

TEST_F(NoteKeyboardTest, DrawsTheMarkersOfTheShownNotesIncludingTheTopC) {
    makeKeyboard({48, 61, 72, 47, 73, -1});
    keyboard->draw(context());
    for (int note = 48; note <= 72; ++note) {
        EXPECT_EQ(marked(note), note == 48 || note == 61 || note == 72) << note;
    }
    // Notes 48, 61 and 72 each cover one background pixel. 47 and 73 have no frame in the strip,
    // and the strip's white must leave the background showing.
    EXPECT_EQ(countPixels(CRect(20, 100, 170, 150), kKeys), 150 * 50 - 3);
    EXPECT_FALSE(keyboard->isDirty());
}

TEST_F(NoteKeyboardTest, ArrowsTransposeHeldNotesAndDropThemFarOutside) {
    struct Case {
        int key;
        int note;
        int after;  // -1: dropped
    };
    // A transposed note survives from 44 to 75, a little beyond the drawn keys on both sides. One
    // step further, to 43 or 76, empties the member.
    const Case cases[] = {
        {kKeyLeft, 60, 59},  {kKeyLeft, 45, 44},  {kKeyLeft, 44, -1},
        {kKeyRight, 60, 61}, {kKeyRight, 74, 75}, {kKeyRight, 75, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.note);
        makeKeyboard({-1, c.note, -1});
        listener.calls.clear();
        keyboard->onKey(c.key, KeyModifiers{});
        EXPECT_EQ(heldNotes(), (std::vector<int>{-1, c.after, -1})) << "empty members untouched";
        ASSERT_EQ(listener.calls.size(), 1u);
        EXPECT_EQ(listener.calls[0].control, members[1]);
        // A key press brings no draw context, unlike a click.
        EXPECT_FALSE(listener.calls[0].withContext);
    }
    makeKeyboard({60});
    // Only left and right transpose; up and down leave the note alone.
    keyboard->onKey(kKeyUp, KeyModifiers{});
    keyboard->onKey(kKeyDown, KeyModifiers{});
    EXPECT_EQ(heldNotes(), (std::vector<int>{60}));
}

TEST_F(NoteKeyboardTest, OneOctaveAndCountsOutsideTheTablesClamp) {
    struct Case {
        int octaves;
        int kept;
        int highest;
    };
    // Counts are held to 1 or 2, and the highest note is 48 + 12 * octaves: 5 becomes 2 and gives
    // 72, -3 becomes 1 and gives 60.
    for (const Case c : {Case{1, 1, 60}, Case{2, 2, 72}, Case{5, 2, 72}, Case{0, 1, 60},
                         Case{-3, 1, 60}}) {
        SCOPED_TRACE(c.octaves);
        makeKeyboard({-1}, c.octaves);
        EXPECT_EQ(keyboard->getOctaveCount(), c.kept);
        EXPECT_EQ(keyboard->highestNote(), c.highest);
        EXPECT_EQ(keyboard->getLowestNote(), 48);
    }
    // One octave over the same 140 pixels: 7 white keys of 20.
    makeKeyboard({-1}, 1);
    // 139 / 20 is 6, the seventh white key, note 59.
    click(139, 30);
    EXPECT_EQ(heldNotes(), (std::vector<int>{59}));
}

TEST_F(NoteKeyboardTest, WithoutAMarkerStripTakesNoClicks) {
    keyboard = add(new CNoteKeyboard(CRect(20, 100, 170, 150), &listener, 6,
                                     {.background = background.get(),
                                      .drawOrigin = CPoint(5, 5),
                                      .octaveCount = 2,
                                      .keyboardHeight = kHeight,
                                      .blackKeyHeight = 24}));
    members = {addMember(keyboard, 0, 0.0f)};
    // With a strip this point would pick note 48. The draw after it checks that a missing strip is
    // tolerated there too.
    click(5, 30);
    keyboard->draw(context());
    EXPECT_EQ(heldNotes(), (std::vector<int>{-1}));
}

TEST_F(NoteKeyboardTest, CtrlClickResetsTheNotes) {
    makeKeyboard({60, 62});
    // The point lies on note 48, so a reset that fell through to the key handling would leave that
    // note behind. Two calls are due, one for each member that changed.
    press(keyboard, CPoint(30, 135), os::kButtonLeft | os::kModifierControl);
    EXPECT_EQ(heldNotes(), (std::vector<int>{-1, -1}));
    EXPECT_EQ(listener.calls.size(), 2u);
}

}  // namespace
}  // namespace controls_test
