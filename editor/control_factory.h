// Turns a layout record into a control: a constant table of rows, one per control
// kind, each a plain function that feeds the record into its class's constructor.
#pragma once

#include <cstdint>

#include "editor/control_spec.h"

class CBitmap;
class CControlListener;
class CPluginControl;

constexpr int kControlKindCount = 24;
// Bitmap numbers of a record: 0 for none, 1..7 for resources 101..107.
constexpr int kEditorBitmapCount = 8;

// What the editor hands the factory for every record of a layout.
struct FactoryContext {
    const ControlSpec* layout;     // the whole layout, for rows that look up other records
    CPluginControl* const* built;  // the controls built so far, by record; null where none
    CBitmap* const* bitmaps;       // bitmapCount entries; entry 0 is null
    CControlListener* listener;
    int bitmapCount = kEditorBitmapCount;  // other layouts bring bitmaps of their own
};

// What a row builds the control of one record from.
struct FactoryInput {
    const FactoryContext& context;
    const ControlSpec& record;
    int index;
    CRect rect;                  // the record's rectangle, normalised
    CControlListener* listener;  // null for the display-only kinds
};

using BuildControlFn = CPluginControl* (*)(const FactoryInput& input);

struct FactoryRow {
    int32_t kind;
    BuildControlFn build;
};

extern const FactoryRow FactoryTable[];
extern const int kFactoryRowCount;

// The control of record index, with the context's listener unless the kind only
// displays; null when no row builds the record's kind. It has neither value, default
// nor step function yet and belongs to the caller.
CPluginControl* buildControl(const FactoryRow* rows, int rowCount, const FactoryContext& context,
                             int index);

// The bitmap a record's bitmap number stands for; none for 0 and for numbers outside
// the context's bitmaps.
CBitmap* bitmapFromNumber(const FactoryContext& context, int32_t number);
