// Builds records through the factory with generated bitmaps standing in for the seven
// resources, and keeps what it built until the test ends.
#pragma once

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "controls/plugin_control.h"
#include "editor/control_factory.h"
#include "platform/gui/bitmap.h"

namespace editor_test {

class FactoryTest : public testing::Test {
protected:
    FactoryTest() {
        for (int n = 1; n < kEditorBitmapCount; ++n) {
            bitmaps[n] = new CBitmap(16, 21 + n, std::vector<uint32_t>(16 * (21 + n), 0x123456));
        }
    }
    ~FactoryTest() override {
        for (CControl* control : built) control->release();
        for (CBitmap* bitmap : bitmaps)
            if (bitmap) bitmap->release();
    }

    // Record index of the layout alone, as the class Control.
    template <typename Control>
    Control* build(const std::vector<ControlSpec>& layout, int index,
                   const FactoryRow* rows = FactoryTable, int rowCount = kFactoryRowCount) {
        std::vector<CPluginControl*> none(layout.size(), nullptr);
        FactoryContext context{layout.data(), none.data(), bitmaps, &listener};
        return keep<Control>(buildControl(rows, rowCount, context, index), index);
    }

    // Every record in table order, as the editor builds them; null where none.
    std::vector<CPluginControl*> buildAll(const std::vector<ControlSpec>& layout,
                                          const FactoryRow* rows, int rowCount) {
        std::vector<CPluginControl*> controls(layout.size(), nullptr);
        FactoryContext context{layout.data(), controls.data(), bitmaps, &listener};
        for (size_t i = 0; i < layout.size(); ++i) {
            controls[i] = keep<CPluginControl>(buildControl(rows, rowCount, context, int(i)), int(i));
        }
        return controls;
    }

    struct Listener : CControlListener {
        void valueChanged(CDrawContext*, CControl*) override {}
    } listener;
    CBitmap* bitmaps[kEditorBitmapCount] = {};
    std::vector<CControl*> built;

private:
    template <typename Control>
    Control* keep(CPluginControl* control, int index) {
        if (!control) return nullptr;
        built.push_back(control);
        auto* typed = dynamic_cast<Control*>(control);
        EXPECT_NE(typed, nullptr) << "record " << index << " built a " << typeid(*control).name();
        return typed;
    }
};

}  // namespace editor_test
