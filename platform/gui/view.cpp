/*
 * Default view behaviour: a view shows its background, ignores mouse and wheel, and is redrawn by
 * update only while dirty.
 */
#include "platform/gui/view.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/draw_context.h"

CView::CView(const CRect& size) : size(size), mouseableArea(size) {}

CView::~CView() {
    // Gives back the reference that setBackground took.
    if (background) background->release();
}

// The count starts at 1, so a view that was never retained dies at its first release.
void CView::release() {
    if (--references == 0) delete this;
}

void CView::draw(CDrawContext* context) {
    if (background == nullptr) return;
    if (transparent)
        background->drawTransparent(context, size);
    else
        background->draw(context, size);
}

void CView::mouse(CDrawContext*, CPoint&) {}

bool CView::onWheel(CDrawContext*, const CPoint&, float) { return false; }

void CView::update(CDrawContext* context) {
    if (!isDirty()) return;
    draw(context);
    setDirty(false);
}

void CView::setBackground(CBitmap* bitmap) {
    // Retained first: the same bitmap set again must not be destroyed in between.
    if (bitmap) bitmap->retain();
    if (background) background->release();
    background = bitmap;
}
