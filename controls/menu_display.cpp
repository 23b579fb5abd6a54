#include "controls/menu_display.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/os.h"

namespace {

// An entry's name, also when it fills its field without a terminating zero.
std::string entryName(const MenuEntry& entry) {
    size_t length = 0;
    while (length < sizeof entry.name && entry.name[length] != '\0') {
        ++length;
    }
    return std::string(entry.name, length);
}

}  // namespace

CMenuDisplay::CMenuDisplay(const CRect& size, CControlListener* listener, long tag,
                           const MenuDisplaySettings& settings)
    : CValueDisplay(size, listener, tag,
                    {.background = settings.background,
                     .altBackground = settings.altBackground,
                     .extraBitmap = settings.extraBitmap,
                     .displayScale = 1,
                     .styleFlags = settings.styleFlags,
                     .keySteps = 1.0f}),
      menuList(settings.menuList) {
    if (menuList) {
        keySteps = float(menuList->valueCount - 1);
    }
}

int CMenuDisplay::currentEntryNumber() const {
    const int valueCount = menuList ? menuList->valueCount : 1;
    const double number = std::floor(double(valueCount - 1) * value + 0.5) + 1;
    // A host may store any float: NaN selects no entry, and huge values are held to
    // the numbers an entry can carry rather than converted out of range.
    if (std::isnan(number)) return kNoMenuEntry;
    return int(std::clamp(number, double(INT32_MIN + 1), double(INT32_MAX)));
}

void CMenuDisplay::draw(CDrawContext* context) {
    if (!menuList) {
        return;
    }
    const int current = currentEntryNumber();
    for (int i = 0; i < menuList->entryCount; ++i) {
        if (menuList->entries[i].number == current) {
            const std::string name = entryName(menuList->entries[i]);
            drawText(context, name.c_str(), menuOpen ? extraBitmap : nullptr);
            return;
        }
    }
}

void CMenuDisplay::mouse(CDrawContext* context, CPoint&) {
    if (isResetGesture(context->getMouseButtons())) {
        resetToDefault(context);
        return;
    }
    if (!menuList) {
        return;
    }

    const int current = currentEntryNumber();
    const bool checkCurrent = styleFlags & kDisplayCheckCurrentEntry;
    const int entryCount = menuList->entryCount > 0 ? menuList->entryCount : 0;
    // Reserved in full, so the item texts keep pointing at their names.
    std::vector<std::string> names;
    names.reserve(entryCount);
    std::vector<os::MenuItem> items;
    items.reserve(entryCount);
    for (int i = 0; i < entryCount; ++i) {
        const MenuEntry& entry = menuList->entries[i];
        if (entry.number == 0) {
            items.push_back(os::MenuItem{});
            continue;
        }
        names.push_back(entryName(entry));
        items.push_back(os::MenuItem{entry.number, names.back().c_str(),
                                     checkCurrent && entry.number == current});
    }

    if (frame) {
        frame->setMouseDragActive(true);
    }
    const CPoint origin = frame ? frame->getScreenOrigin() : CPoint();
    const os::Point anchor{origin.x + size.right - 16, origin.y + size.top + size.height() / 2};
    // Shown with the menu's own background while the menu is open.
    menuOpen = true;
    if (frame) {
        frame->redrawView(this);
    }
    const int command = os::popupMenu(items.data(), int(items.size()), anchor);
    if (command != 0) {
        // With a single value there is nothing to choose between: it is value 0.
        const int valueCount = menuList->valueCount;
        value = valueCount > 1 ? float(command - 1) / float(valueCount - 1) : 0.0f;
        notifyListener(context);
    }
    menuOpen = false;
    if (frame) {
        frame->setMouseDragActive(false);
    }
}

void CMenuDisplay::onKey(int virtualKey, KeyModifiers) {
    switch (virtualKey) {
        case kKeyLeft:
        case kKeyUp:
            keyStepsThenNotify(-1);
            break;
        case kKeyRight:
        case kKeyDown:
            keyStepsThenNotify(1);
            break;
        default:
            break;
    }
}
