// Turns a layout record into a control: a constant table of rows, one per control
// kind, each a plain function that feeds the record into its class's constructor.
#pragma once

#include <cstdint>
#include <optional>

#include "editor/control_spec.h"
#include "editor/layout_vocabulary.h"

class CBitmap;
class CControlListener;
class CPluginControl;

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

struct FactoryRow;

// What a row builds the control of one record from.
struct FactoryInput {
    const FactoryContext& context;
    const FactoryRow& row;
    const ControlSpec& record;
    int index;
    CRect rect;                  // the record's rectangle, normalised
    CControlListener* listener;  // null for the display-only kinds
};

using BuildControlFn = CPluginControl* (*)(const FactoryInput& input);

struct FactoryRow {
    ControlKind kind;
    BuildControlFn build;
    // Meters and frame displays only show a value: nobody hears of their changes.
    bool displaysOnly = false;
    // A member kind's group: the first earlier record of this kind with the member's
    // group number in word1.
    std::optional<ControlKind> memberOf = std::nullopt;
};

// One row per kind, in the order of the kinds.
extern const FactoryRow FactoryTable[kControlKindCount];
extern const int kFactoryRowCount;

// The control of record index, from the first row of the record's kind, with the
// context's listener unless the row only displays; null when no row builds the kind.
// It has neither value, default nor step function yet and belongs to the caller.
CPluginControl* buildControl(const FactoryRow* rows, int rowCount, const FactoryContext& context,
                             int index);

// The bitmap a record's bitmap number stands for; none for 0 and for numbers outside
// the context's bitmaps.
CBitmap* bitmapFromNumber(const FactoryContext& context, int32_t number);
