/*
 * Checks CBitmap by loading numbered test resources or building small bitmaps from given pixels,
 * then drawing them into a Canvas and comparing the whole buffer. Sharing of decoded images is
 * checked through two counters, which are compared with values taken at the start of a test
 * because earlier tests may have moved them. Reference counts matter throughout: a new bitmap
 * carries one reference for its creator, and the test has to give it back, mostly through Held.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/bitmap.h"
#include "platform/gui/resource_image_cache.h"
#include "tests/gui/canvas.h"

namespace {

// Pixels are 0xRRGGBB with the top byte zero, so these values can be compared directly with what a
// canvas holds.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// A bitmap that releases its creator's reference when the test ends.
struct Held {
    // This is the creator's one reference. Held must not be copied, since both destructors would
    // then release it.
    CBitmap* bitmap;
    explicit Held(CBitmap* b) : bitmap(b) {}
    ~Held() { bitmap->release(); }
    CBitmap* operator->() const { return bitmap; }
};

// 3 x 2 pixels numbered 1..6, row by row.
Held numbered() { return Held(new CBitmap(3, 2, {1, 2, 3, 4, 5, 6})); }

}  // namespace

TEST(BitmapLoading, ResourcesByNumberWithSizeDepthAndPixels) {
    struct Case {
        int id;
        int width, height, bitsPerPixel;
        std::vector<uint32_t> pixels;
    };
    // The three resources differ in depth, yet their pixels must all come out as 0xRRGGBB, top row
    // first. In 101, which is 3 wide, white at index 3 is therefore the pixel (0, 1).
    const Case cases[] = {
        {101, 3, 2, 24, {kRed, kGreen, kBlue, kWhite, 0x000000, 0x0A141E}},
        {102, 2, 2, 16, {kRed, kGreen, kBlue, kWhite}},
        {103, 2, 1, 32, {0x010203, 0xC86432}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Held bitmap(new CBitmap(c.id));
        EXPECT_TRUE(bitmap->isLoaded());
        EXPECT_EQ(bitmap->getResourceId(), c.id);
        EXPECT_EQ(bitmap->getWidth(), c.width);
        EXPECT_EQ(bitmap->getHeight(), c.height);
        EXPECT_EQ(bitmap->getBitsPerPixel(), c.bitsPerPixel);
        EXPECT_EQ(bitmap->pixels(), c.pixels);
    }
}

TEST(BitmapLoading, MissingOrUnreadableResourceHasNoSizeAndDrawsNothing) {
    for (int id : {104, 999}) {
        Held bitmap(new CBitmap(id));
        EXPECT_FALSE(bitmap->isLoaded());
        EXPECT_EQ(bitmap->getWidth(), 0);
        EXPECT_EQ(bitmap->getHeight(), 0);
        // The fill of 7 makes a stray write visible even if it wrote black, which a canvas filled
        // with 0 would hide.
        Canvas canvas(2, 2, 7);
        bitmap->draw(&canvas.context, CRect(0, 0, 2, 2));
        EXPECT_EQ(canvas.pixels, std::vector<uint32_t>(4, 7));
    }
    // Pixels that do not match the size make no bitmap rather than a short one.
    Held wrong(new CBitmap(3, 3, {1, 2, 3}));
    // A 3 x 3 bitmap needs 9 pixels and gets 3.
    EXPECT_FALSE(wrong->isLoaded());
}

TEST(BitmapSharing, SizeFromTheHeaderPixelsDecodedOnceForAllBitmapsOfAResource) {
    const int decodes = resourceDecodeCount();
    const int live = liveResourceImageCount();
    Held first(new CBitmap(101));
    Held second(new CBitmap(101));
    // These size and depth queries must come before the first draw or pixels() call, because the
    // decode count has to be unchanged after them.
    EXPECT_EQ(first->getWidth(), 3);
    EXPECT_EQ(second->getHeight(), 2);
    EXPECT_EQ(second->getBitsPerPixel(), 24);
    EXPECT_EQ(resourceDecodeCount(), decodes) << "no pixels were asked for";

    Canvas canvas(3, 2);
    // The first draw forces the decode, which raises the count by one for both bitmaps.
    first->draw(&canvas.context, CRect(0, 0, 3, 2));
    EXPECT_EQ(canvas.pixels[0], kRed);
    // Equal addresses, not just equal contents, show that both bitmaps use the same decoded
    // buffer.
    EXPECT_EQ(second->pixels().data(), first->pixels().data());
    EXPECT_EQ(resourceDecodeCount(), decodes + 1);
    EXPECT_EQ(liveResourceImageCount(), live + 1);
}

TEST(BitmapSharing, TheImageGoesWithTheLastBitmapThatUsedIt) {
    const int live = liveResourceImageCount();
    // Plain pointers are used here because the releases have to happen in the middle of the test,
    // with the live count read after each.
    CBitmap* first = new CBitmap(102);
    CBitmap* second = new CBitmap(102);
    EXPECT_EQ(first->pixels().size(), 4u);
    EXPECT_EQ(second->pixels().size(), 4u);
    first->release();
    EXPECT_EQ(liveResourceImageCount(), live + 1);
    second->release();
    EXPECT_EQ(liveResourceImageCount(), live);

    // A later bitmap of the resource decodes it afresh.
    const int decodes = resourceDecodeCount();
    Held again(new CBitmap(102));
    EXPECT_EQ(again->pixels(), (std::vector<uint32_t>{kRed, kGreen, kBlue, kWhite}));
    EXPECT_EQ(resourceDecodeCount(), decodes + 1);

    // Generated pixels belong to their bitmap alone.
    Held generated = numbered();
    EXPECT_EQ(generated->pixels().size(), 6u);
    // The one extra image belongs to the bitmap made again from resource 102, which is still held.
    // The generated bitmap adds none.
    EXPECT_EQ(liveResourceImageCount(), live + 1);
}

TEST(BitmapReferences, LastReleaseDestroys) {
    CBitmap* bitmap = new CBitmap(101);
    EXPECT_EQ(bitmap->referenceCount(), 1);
    bitmap->retain();
    bitmap->retain();
    // One creator's reference plus two retains gives 3, so three releases are needed to balance
    // them.
    EXPECT_EQ(bitmap->referenceCount(), 3);
    bitmap->release();
    EXPECT_EQ(bitmap->referenceCount(), 2);
    bitmap->release();
    bitmap->release();  // destroyed here; the sanitizer build sees any leak or double free
}

TEST(BitmapDraw, CopyFromSourceOffsetClippedToBitmapAndContext) {
    struct Case {
        const char* name;
        CRect dest;
        CPoint offset;
        std::vector<uint32_t> expected;  // 4 x 3 canvas filled with 0
    };
    // A canvas pixel (x, y) inside dest takes bitmap pixel (x - left + offset.x, y - top +
    // offset.y), if there is one. With dest starting at (-1, -1) and no offset, canvas (0, 0)
    // takes bitmap (1, 1), which is number 5.
    const Case cases[] = {
        {"whole bitmap at the corner", CRect(0, 0, 3, 2), CPoint(), {1, 2, 3, 0, 4, 5, 6, 0, 0, 0, 0, 0}},
        {"source offset", CRect(1, 1, 3, 2), CPoint(1, 1), {0, 0, 0, 0, 0, 5, 6, 0, 0, 0, 0, 0}},
        {"dest larger than what the bitmap has", CRect(2, 1, 4, 3), CPoint(2, 0),
         {0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 6, 0}},
        {"dest partly outside the context", CRect(-1, -1, 2, 1), CPoint(), {5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"negative source offset leaves the uncovered part alone", CRect(0, 0, 4, 3), CPoint(-1, -1),
         {0, 0, 0, 0, 0, 1, 2, 3, 0, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Held bitmap = numbered();
        Canvas canvas(4, 3);
        bitmap->draw(&canvas.context, c.dest, c.offset);
        EXPECT_EQ(canvas.pixels, c.expected);
    }
}

TEST(BitmapDraw, TransparentLeavesTheKeyColourOut) {
    Held bitmap(new CBitmap(101));  // white at (0, 1)
    Canvas canvas(3, 2, 0x123456);
    // No key colour has been set yet, so this checks the default, white: index 3 keeps the canvas
    // fill.
    bitmap->drawTransparent(&canvas.context, CRect(0, 0, 3, 2));
    EXPECT_EQ(canvas.pixels,
              (std::vector<uint32_t>{kRed, kGreen, kBlue, 0x123456, 0x000000, 0x0A141E}));

    // A changed key colour: white is drawn, green is left out; the fourth byte of the
    // key does not matter.
    Canvas other(3, 2, 0x123456);
    bitmap->setTransparentColor(makeColor(0, 255, 0, 99));
    // Drawing starts at column 1, so indexes 0 and 3 keep the fill because they lie outside the
    // destination. Index 1 keeps it because green is now the key.
    bitmap->drawTransparent(&other.context, CRect(1, 0, 3, 2), CPoint(1, 0));
    EXPECT_EQ(other.pixels,
              (std::vector<uint32_t>{0x123456, 0x123456, kBlue, 0x123456, 0x000000, 0x0A141E}));
}

TEST(BitmapDraw, MaskedLeavesOutWhatTheMaskContextHadInTheKeyColour) {
    Held bitmap = numbered();
    Canvas maskSource(4, 3, 0);
    // The mask is read from (1, 1) of the source: white there marks bitmap (0, 0) and
    // (2, 1) transparent.
    maskSource.pixels[1 * 4 + 1] = kWhite;
    // Index 2 * 4 + 3 is source pixel (3, 2). Less the mask origin (1, 1) that is bitmap (2, 1),
    // the pixel numbered 6.
    maskSource.pixels[2 * 4 + 3] = kWhite;
    maskSource.pixels[0] = kWhite;  // outside the mask's area: no effect
    bitmap->setMaskFrom(&maskSource.context, CPoint(1, 1));

    Canvas canvas(3, 2, 9);
    bitmap->drawMasked(&canvas.context, CRect(0, 0, 3, 2));
    EXPECT_EQ(canvas.pixels, (std::vector<uint32_t>{9, 2, 3, 4, 5, 9}));

    // With a source offset the mask moves with the bitmap's pixels.
    Canvas shifted(2, 1, 9);
    // The two pixels read are bitmap (1, 1) and (2, 1). The first is drawn as 5, the second is
    // masked and leaves the 9.
    bitmap->drawMasked(&shifted.context, CRect(0, 0, 2, 1), CPoint(1, 1));
    EXPECT_EQ(shifted.pixels, (std::vector<uint32_t>{5, 9}));

    // A plain copy ignores the mask.
    Canvas plain(3, 2, 9);
    bitmap->draw(&plain.context, CRect(0, 0, 3, 2));
    EXPECT_EQ(plain.pixels, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
}

TEST(BitmapDraw, MaskedWithoutMaskIsACopy) {
    Held bitmap = numbered();
    Canvas canvas(3, 2, 9);
    bitmap->drawMasked(&canvas.context, CRect(0, 0, 3, 2));
    EXPECT_EQ(canvas.pixels, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
}
