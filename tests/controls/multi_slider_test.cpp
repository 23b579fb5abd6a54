#include <gtest/gtest.h>

#include "controls/multi_slider.h"
#include "group_harness.h"

namespace controls_test {
namespace {

constexpr uint32_t kTrack = 0x302830;
constexpr uint32_t kHandle = 0x40E0A0;

// A 200 x 30 slider at (10, 150) whose 12 x 20 handles sit 5 pixels down and move
// 160 pixels, their left edge from frame x 20 at track position 0 to x 180.
const CRect kSliderRect(10, 150, 210, 180);

class MultiSliderTest : public GroupTest {
protected:
    // Members in list order hold the values given.
    void makeSlider(std::vector<float> values, uint32_t styleFlags = 0x08,
                    CBitmap* background = nullptr, int trackEnd = 170) {
        slider = add(new CMultiSlider(kSliderRect, &listener, 7,
                                      {.trackStart = 10,
                                       .trackEnd = trackEnd,
                                       .look = {.background = background,
                                                .handleBitmap = handle.get(),
                                                .drawOrigin = CPoint(0, 5),
                                                .styleFlags = styleFlags}}));
        members.assign(values.size(), nullptr);
        for (size_t i = values.size(); i-- > 0;) {
            members[i] = addMember(slider, long(i), values[i], 0.5f);
        }
    }
    // Presses at frame x (y in the middle of the handles), drags to x, releases.
    void drag(int from, int to) {
        press(slider, CPoint(from, 165), os::kButtonLeft, {{to, 165, os::kButtonLeft}});
    }
    std::vector<float> values() const {
        std::vector<float> v;
        for (CControl* m : members) v.push_back(m->getValue());
        return v;
    }

    BitmapRef background = solidBitmap(200, 30, kTrack);
    BitmapRef handle = solidBitmap(12, 20, kHandle);
    CMultiSlider* slider = nullptr;
    std::vector<CControl*> members;
};

TEST_F(MultiSliderTest, DrawsOneHandlePerMemberOverTheTrackOrOnBlack) {
    struct Case {
        uint32_t style;
        bool background;
        std::vector<int> lefts;  // frame x of each handle
    };
    const Case cases[] = {
        {0x08, true, {60, 100, 140}},
        {0x00, true, {140, 100, 60}},  // value 0 at the far end
        {0x08, false, {60, 100, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.background);
        makeSlider({0.25f, 0.5f, 0.75f}, c.style, c.background ? background.get() : nullptr);
        slider->draw(context());
        const uint32_t under = c.background ? kTrack : 0x000000;
        EXPECT_EQ(countPixels(kSliderRect, kHandle), 3 * 12 * 20);
        EXPECT_EQ(countPixels(kSliderRect, under), 200 * 30 - 3 * 12 * 20);
        for (int left : c.lefts) {
            EXPECT_EQ(framePixel(left, 155), kHandle) << left;
            EXPECT_EQ(framePixel(left + 11, 174), kHandle) << left;
            EXPECT_EQ(framePixel(left - 1, 155), under) << left;
        }
        EXPECT_FALSE(slider->isDirty());
    }
}

TEST_F(MultiSliderTest, DragsTheHandleItGrabbedAndKeepsTheGrip) {
    makeSlider({0.25f, 0.5f, 0.75f});
    drag(105, 125);  // 5 pixels into the middle handle, 20 to the right
    EXPECT_EQ(values(), (std::vector<float>{0.25f, 100.0f / 160.0f, 0.75f}));
    ASSERT_FALSE(listener.calls.empty());
    EXPECT_EQ(listener.calls.back().control, members[1]);
    EXPECT_TRUE(listener.calls.back().withContext);
    EXPECT_EQ(editGestures(), (std::vector<EditGesture>{{true, 7}, {false, 7}}));
    EXPECT_EQ(framePixel(120, 155), kHandle) << "drawn during the drag";
}

TEST_F(MultiSliderTest, WhereHandlesOverlapTheLaterOneInTheListIsGrabbed) {
    makeSlider({0.5f, 0.5f});
    drag(100, 140);
    EXPECT_FLOAT_EQ(members[0]->getValue(), 0.5f);
    EXPECT_FLOAT_EQ(members[1]->getValue(), 0.75f);
}

TEST_F(MultiSliderTest, StopsAtItsNeighboursAndAtTheEndsOfTheTrack) {
    struct Case {
        int from;
        int to;
        std::vector<float> values;
    };
    const Case cases[] = {
        // The middle handle overlaps its left neighbour by one pixel column at most...
        {100, 0, {0.25f, 51.0f / 160.0f, 0.75f}},
        // ...and stops three pixels before its right neighbour.
        {100, 300, {0.25f, 105.0f / 160.0f, 0.75f}},
        // The first handle stops at the track start, the last at its end.
        {60, 0, {0.0f, 0.5f, 0.75f}},
        {140, 300, {0.25f, 0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        makeSlider({0.25f, 0.5f, 0.75f});
        drag(c.from, c.to);
        EXPECT_EQ(values(), c.values);
    }
}

TEST_F(MultiSliderTest, APressBesideTheHandlesStartsNoDrag) {
    for (const CPoint where : {CPoint(80, 165), CPoint(59, 165), CPoint(73, 165),
                               CPoint(60, 154), CPoint(60, 186)}) {
        SCOPED_TRACE(testing::Message() << where.x << "," << where.y);
        makeSlider({0.25f, 0.5f, 0.75f});
        press(slider, where, os::kButtonLeft, {{30, 165, os::kButtonLeft}});
        EXPECT_EQ(values(), (std::vector<float>{0.25f, 0.5f, 0.75f}));
        EXPECT_TRUE(editGestures().empty());
        EXPECT_TRUE(listener.calls.empty());
    }
    // The hit area takes both edges of the handle and the control's whole height.
    makeSlider({0.25f});
    press(slider, CPoint(72, 185), os::kButtonLeft);
    EXPECT_EQ(editGestures().size(), 2u);
}

TEST_F(MultiSliderTest, Style0x40AloneMakesTheTrackStartValueOne) {
    makeSlider({0.75f}, 0x40);  // drawn at 1 - 0.75 of the track: left edge at x 60
    drag(60, 100);
    EXPECT_FLOAT_EQ(members[0]->getValue(), 0.5f);
}

TEST_F(MultiSliderTest, CtrlClickResetsTheMembersOrWithoutThemFallsThroughToTheHitTest) {
    makeSlider({0.25f, 0.5f, 0.75f});
    press(slider, CPoint(20, 165), os::kButtonLeft | os::kModifierControl);
    EXPECT_EQ(values(), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(listener.calls.size(), 2u);
    EXPECT_TRUE(editGestures().empty());

    makeSlider({});
    press(slider, CPoint(100, 165), os::kButtonLeft | os::kModifierControl);
    EXPECT_TRUE(editGestures().empty());
}

TEST_F(MultiSliderTest, WithoutATrackLengthAPressDoesNothing) {
    makeSlider({0.5f}, 0x08, nullptr, 10);
    press(slider, CPoint(20, 165), os::kButtonLeft, {{100, 165, os::kButtonLeft}});
    EXPECT_FLOAT_EQ(members[0]->getValue(), 0.5f);
    EXPECT_TRUE(editGestures().empty());
}

}  // namespace
}  // namespace controls_test
