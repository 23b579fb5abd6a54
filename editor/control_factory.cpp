#include "editor/control_factory.h"

#include "controls/fader.h"
#include "controls/menu_display.h"
#include "controls/value_display.h"
#include "editor/style_table.h"
#include "editor/value_converters.h"

namespace {

CBitmap* bitmap(const FactoryInput& in, int32_t number) {
    return bitmapFromNumber(in.context.bitmaps, number);
}

CPoint point(LayoutPoint p) { return CPoint(p.x, p.y); }

// Kinds 0 and 1 differ only in the axis the track ends are measured along.
template <typename Fader>
CPluginControl* buildFader(const FactoryInput& in, int32_t trackOrigin) {
    const ControlSpec& r = in.record;
    return new Fader(in.rect, in.listener, r.tag, trackOrigin + r.word1, trackOrigin + r.word2,
                     bitmap(in, r.background), bitmap(in, r.altBackground),
                     bitmap(in, r.handleBitmap), bitmap(in, r.altHandleBitmap),
                     point(r.bitmapOffset), point(r.drawOrigin), r.transparent != 0,
                     r.handleTransparent != 0, r.styleFlags, r.keySteps, r.stepArgument);
}

CPluginControl* verticalFader(const FactoryInput& in) {
    return buildFader<CVerticalFader>(in, in.record.y);
}

CPluginControl* horizontalFader(const FactoryInput& in) {
    return buildFader<CHorizontalFader>(in, in.record.x);
}

CPluginControl* valueDisplay(const FactoryInput& in) {
    const ControlSpec& r = in.record;
    auto* display = new CValueDisplay(in.rect, in.listener, r.tag, bitmap(in, r.background),
                                      bitmap(in, r.altBackground), bitmap(in, r.extraBitmap),
                                      r.word5, r.word6, r.styleFlags, r.keySteps, r.stepArgument);
    display->setFontId(r.word1);
    display->setTextColour(colourFromWord(r.word9));
    display->setBackgroundColour(colourFromWord(r.word7));
    display->setHighlightColour(colourFromWord(r.word8));
    display->setDrawOrigin(point(r.drawOrigin));
    display->setFontSize(r.word2);
    display->setAlignment(r.word3);
    if (r.word4 != -1) display->setConverter(ConverterTable[r.word4]);
    return display;
}

CPluginControl* menuDisplay(const FactoryInput& in) {
    const ControlSpec& r = in.record;
    auto* menu = new CMenuDisplay(in.rect, in.listener, r.tag, bitmap(in, r.background),
                                  bitmap(in, r.altBackground), bitmap(in, r.extraBitmap),
                                  &MenuListTable[r.word1], r.styleFlags);
    menu->setFontId(r.word2);
    menu->setTextColour(colourFromWord(r.word7));
    menu->setBackgroundColour(colourFromWord(r.word5));
    menu->setHighlightColour(colourFromWord(r.word6));
    menu->setFontSize(r.word3);
    menu->setDrawOrigin(point(r.drawOrigin));
    menu->setAlignment(r.word4);
    return menu;
}

// Meters and frame displays only show a value: nobody hears of their changes.
bool displaysOnly(int32_t kind) { return kind == 19 || kind == 20 || kind == 21; }

}  // namespace

const FactoryRow FactoryTable[] = {
    {0, verticalFader},
    {1, horizontalFader},
    {2, valueDisplay},
    {12, menuDisplay},
};
const int kFactoryRowCount = int(sizeof FactoryTable / sizeof FactoryTable[0]);

CBitmap* bitmapFromNumber(CBitmap* const* bitmaps, int32_t number) {
    return number > 0 && number < kEditorBitmapCount ? bitmaps[number] : nullptr;
}

CPluginControl* buildControl(const FactoryRow* rows, int rowCount, const FactoryContext& context,
                             int index) {
    const ControlSpec& record = context.layout[index];
    for (int i = 0; i < rowCount; ++i) {
        if (rows[i].kind == record.kind) {
            CControlListener* listener = displaysOnly(record.kind) ? nullptr : context.listener;
            return rows[i].build({context, record, index, normalisedRect(record), listener});
        }
    }
    return nullptr;
}
