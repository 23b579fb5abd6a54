/*
 * Keeps the window's content in a pixel buffer, has the views draw into it and copies areas of it
 * to the child window. Each present also records in shown what the window received, and
 * presentChanges compares the buffer with that record to find what is still missing. A press goes
 * to one view, which may run a modal loop through idleStep before it returns. Without a window
 * drawing works the same and presenting does nothing.
 */
#include "platform/gui/frame.h"

#include <algorithm>

#include "platform/gui/bitmap.h"
#include "platform/gui/gui_editor.h"

namespace {

constexpr int kIdleSleepMs = 4;
constexpr uint32_t kIdleIntervalMs = 50;

// Negative lengths become 0; cast to size_t as they are, they would ask for an enormous buffer.
int extent(int32_t length) { return length > 0 ? length : 0; }

}  // namespace

// The context keeps a raw pointer into buffer, so buffer has to be declared before it and must not
// be resized later.
CFrame::CFrame(const CRect& size, void* parentWindow, AEffGUIEditor* editor)
    : CView(size),
      editor(editor),
      buffer(size_t(extent(size.width())) * size_t(extent(size.height())), 0),
      context(this, buffer.data(), extent(size.width()), extent(size.height())),
      lastIdleTime(os::tickCount()) {
    if (parentWindow != nullptr && !buffer.empty())
        window = os::createChildWindow(parentWindow, context.getWidth(), context.getHeight(), this);
    // Only present and presentChanges read or write shown, and both return early without a window,
    // so off screen it stays empty.
    if (window) shown.assign(buffer.size(), 0);
}

CFrame::~CFrame() {
    for (CView* view : views) view->release();
    views.clear();
    delete window;
}

void CFrame::setBackground(CBitmap* bitmap) {
    CView::setBackground(bitmap);
    fullRedrawPending = true;
}

// The order of adding is the stacking order: later views draw over earlier ones, and viewUnder
// asks them first.
void CFrame::addView(CView* view) {
    if (view == nullptr) return;
    views.push_back(view);
    view->attached(this);
    fullRedrawPending = true;
}

void* CFrame::getSystemWindow() const { return window ? window->handle() : nullptr; }

void CFrame::getCurrentMouseLocation(CPoint& where) const {
    // Off screen the frame stands at the screen's origin.
    const os::Point p = window ? window->pointerPosition() : os::pointerScreenPosition();
    where = CPoint(p.x, p.y);
}

CPoint CFrame::getScreenOrigin() const {
    if (window == nullptr) return CPoint();
    const os::Point p = window->screenOrigin();
    return CPoint(p.x, p.y);
}

void CFrame::beginEdit(long tag) {
    AudioEffect* effect = editor ? editor->getEffect() : nullptr;
    // Tags below zero are values of the editor alone: no parameter to tell the host about.
    if (effect == nullptr || tag < 0 || tag >= effect->getNumParams()) return;
    effect->beginEdit(int32_t(tag));
}

void CFrame::endEdit(long tag) {
    AudioEffect* effect = editor ? editor->getEffect() : nullptr;
    if (effect == nullptr || tag < 0 || tag >= effect->getNumParams()) return;
    effect->endEdit(int32_t(tag));
}

void CFrame::redrawView(CView* view) {
    if (view == nullptr) return;
    if (view->getTransparency()) drawBackgroundUnder(view->size);
    view->draw(&context);
    view->setDirty(false);
    present(view->size);
}

void CFrame::drawDirtyViews() {
    if (fullRedrawPending) {
        draw(&context);
        present(CRect(0, 0, context.getWidth(), context.getHeight()));
        return;
    }
    for (CView* view : views) {
        if (!view->isDirty()) continue;
        if (view->getTransparency()) drawBackgroundUnder(view->size);
        view->update(&context);
    }
    // Controls also draw into the frame's context during their own mouse handling, so
    // the buffer itself says what the window lacks.
    presentChanges();
}

void CFrame::presentChanges() {
    if (window == nullptr) return;
    const int w = context.getWidth();
    const int h = context.getHeight();
    // Starts inside out, so the first differing row sets all four sides. In a 100 x 50 frame,
    // changes at (10, 5) and (20, 7) give (10, 5, 11, 6) and then (10, 5, 21, 8). With no change
    // the rectangle stays empty and present ignores it.
    CRect changed(w, h, 0, 0);
    for (int y = 0; y < h; ++y) {
        const uint32_t* now = buffer.data() + size_t(y) * w;
        const uint32_t* was = shown.data() + size_t(y) * w;
        int first = 0;
        while (first < w && now[first] == was[first]) ++first;
        if (first == w) continue;
        int last = w - 1;
        while (last > first && now[last] == was[last]) --last;
        changed = CRect(std::min(changed.left, first), std::min(changed.top, y),
                        std::max(changed.right, last + 1), y + 1);
    }
    present(changed);
}

void CFrame::draw(CDrawContext* target) {
    // Drawing into some other context does not bring this buffer up to date, so the full redraw
    // then stays pending.
    if (target == &context) fullRedrawPending = false;
    const CRect all(0, 0, context.getWidth(), context.getHeight());
    if (background) {
        background->draw(target, all);
    } else {
        target->setFillColor(kBlackCColor);
        target->fillRect(all);
    }
    for (CView* view : views) {
        view->draw(target);
        view->setDirty(false);
    }
}

void CFrame::drawBackgroundUnder(const CRect& area) {
    if (background) {
        // The offset equals the area's own corner, so the piece lines up with the full background:
        // an area at (40, 10) gets bitmap pixels from (40, 10) on.
        background->draw(&context, area, CPoint(area.left, area.top));
    } else {
        context.setFillColor(kBlackCColor);
        context.fillRect(area);
    }
}

void CFrame::idleStep() {
    os::sleepMilliseconds(kIdleSleepMs);
    // For example, from 0xFFFFFFF0 to 0x00000030 the difference is 64 ms, so the step runs.
    const uint32_t now = os::tickCount();
    // Unsigned difference: right across the wrap of the 32-bit tick count.
    if (now - lastIdleTime < kIdleIntervalMs) return;
    lastIdleTime = now;
    if (editor)
        editor->idle();
    else
        drawDirtyViews();
    pumpEvents();
    if (editor && editor->getEffect()) editor->getEffect()->masterIdle();
}

void CFrame::pumpEvents() {
    if (window) window->pumpEvents();
}

CView* CFrame::viewUnder(const CPoint& where) const {
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if ((*it)->getMouseEnabled() && (*it)->mouseableArea.pointInside(where)) return *it;
    return nullptr;
}

void CFrame::mouseDown(CPoint where, int) {
    // Views read the buttons from the window system, not from the press; a press
    // during another view's modal drag would start a second drag inside the first.
    if (handlingPress) return;
    CView* view = viewUnder(where);
    if (view == nullptr) return;
    // Besides blocking nested presses, this flag tells the editor that the frame is still in use
    // on a call stack, so that closing the editor from within the press does not delete it.
    handlingPress = true;
    view->mouse(&context, where);
    handlingPress = false;
}

bool CFrame::wheel(CPoint where, float distance, int) {
    CView* view = viewUnder(where);
    return view != nullptr && view->onWheel(&context, where, distance);
}

void CFrame::setCursor(os::Cursor cursor) {
    if (window) window->setCursor(cursor);
}

void CFrame::present(const CRect& requested) {
    const CRect area = requested.intersected(CRect(0, 0, context.getWidth(), context.getHeight()));
    if (window == nullptr || area.isEmpty()) return;
    const int w = context.getWidth();
    window->present(buffer.data(), w, area.left, area.top, area.width(), area.height());
    // Records exactly the rows and columns just sent; otherwise presentChanges would send them
    // again on every pass.
    for (int y = area.top; y < area.bottom; ++y)
        std::copy(buffer.begin() + ptrdiff_t(y) * w + area.left,
                  buffer.begin() + ptrdiff_t(y) * w + area.right, shown.begin() + ptrdiff_t(y) * w + area.left);
}

void CFrame::onPaint() {
    if (fullRedrawPending) draw(&context);
    // Sends the whole buffer rather than the differences, since shown cannot tell what the window
    // itself has lost.
    present(CRect(0, 0, context.getWidth(), context.getHeight()));
}

void CFrame::onMouseDown(os::Point where, int buttons) { mouseDown(CPoint(where.x, where.y), buttons); }

void CFrame::onWheel(os::Point where, float distance, int buttons) {
    wheel(CPoint(where.x, where.y), distance, buttons);
}
