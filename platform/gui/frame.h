// The frame: the editor's window content. It owns a child window of the host's
// window, the pixel buffer shown in it and the views added to it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gui/draw_context.h"
#include "platform/gui/view.h"
#include "platform/os/os.h"

class AEffGUIEditor;

class CFrame : public CView, private os::WindowEvents {
public:
    // Opens a child window of parentWindow of the rectangle's size. With no parent
    // (null) the frame draws off screen only, as tests do.
    CFrame(const CRect& size, void* parentWindow, AEffGUIEditor* editor);
    // Releases every view it holds and closes the window.
    ~CFrame() override;
    // The window's wheel event below shares the name; the view's own stays callable.
    using CView::onWheel;

    bool isOpen() const { return window != nullptr; }
    // True while a view handles a press, which may run a modal loop.
    bool isHandlingPress() const { return handlingPress; }
    // Set by a control of this frame for the length of its modal drag or popup menu:
    // the editor's idle then leaves the hover state alone, so the dragged control stays
    // hovered. Each frame has its own, so a drag in one editor leaves the others be.
    void setMouseDragActive(bool active) { mouseDragActive = active; }
    bool isMouseDragActive() const { return mouseDragActive; }
    // Ends the press a view is handling, when it waits on a stack of its own for the
    // next pump: the view sees every button released and finishes now. True when no
    // press is under way any more; false from inside the press itself (it then ends
    // as it goes on) or for a press on the host's stack.
    bool finishPress();
    // Controls under the frame tell nobody of their changes from now on: their
    // listener is going.
    void forgetListeners();
    void setBackground(CBitmap* bitmap) override;
    // Takes over the caller's reference.
    void addView(CView* view);
    int viewCount() const { return int(views.size()); }
    CView* viewAt(int index) const { return views[index]; }

    void* getSystemWindow() const;
    AEffGUIEditor* getEditor() const { return editor; }
    // The pointer in frame pixels.
    void getCurrentMouseLocation(CPoint& where) const;
    // The frame's top left corner in screen pixels.
    CPoint getScreenOrigin() const;

    // An edit of the parameter with this tag begins or ends (host automation gestures).
    // Tags that are no parameter of the effect (negative, or too large) stay here.
    void beginEdit(long tag);
    void endEdit(long tag);

    // Draws the view now and shows the result.
    void redrawView(CView* view);
    // Draws every dirty view and shows whatever changed in the buffer since it was
    // last shown, also what views drew into the frame's context on their own.
    void drawDirtyViews();
    // Draws everything: background, then every view in order.
    void draw(CDrawContext* context) override;
    // One pass of a modal loop. A press on a stack of its own hands the thread back to
    // the host here and goes on at the host's next idle (or at once when it is being
    // ended). On the host's own stack: sleeps 4 ms; about every 50 ms runs the
    // editor's idle, dispatches pending window events and calls the host's idle.
    void idleStep();
    // Handles pending window events (paint, presses, wheel).
    void pumpEvents();

    // Routes a press in frame pixels to the last-added view that has the mouse
    // enabled and whose mouseable area contains the point. Presses that arrive while
    // a view is still handling one (inside its modal drag) are dropped.
    void mouseDown(CPoint where, int buttons);
    bool wheel(CPoint where, float distance, int buttons);
    void setCursor(os::Cursor cursor);

    // Shows the area of the buffer (frame pixels) in the window now.
    void present(const CRect& area);

    // The frame's pixels as last drawn.
    const std::vector<uint32_t>& pixels() const { return buffer; }
    CDrawContext* drawContext() { return &context; }

private:
    void onPaint() override;
    void onMouseDown(os::Point where, int buttons) override;
    void onWheel(os::Point where, float distance, int buttons) override;
    // The last-added view with the mouse enabled whose mouseable area holds where.
    CView* viewUnder(const CPoint& where) const;
    // Puts the background back under area before a transparent view draws over it.
    void drawBackgroundUnder(const CRect& area);
    // Shows the smallest rectangle holding every pixel that differs from the window.
    void presentChanges();

    AEffGUIEditor* editor;
    std::vector<CView*> views;
    std::vector<uint32_t> buffer;
    CDrawContext context;
    os::ChildWindow* window = nullptr;
    std::vector<uint32_t> shown;  // the pixels as last presented to the window
    uint32_t lastIdleTime = 0;
    // Set until everything has been drawn once after a change of background or views.
    bool fullRedrawPending = true;
    // A press being handled: presses that arrive during its modal loop are dropped.
    bool handlingPress = false;
    bool mouseDragActive = false;
};
