// Views and controls: reference-counted rectangles that draw themselves and take the
// mouse. A frame holds them; a control reports user changes to its listener.
#pragma once

#include <cmath>

#include "platform/gui/geometry.h"

class CBitmap;
class CDrawContext;
class CFrame;
class CControl;

class CView {
public:
    explicit CView(const CRect& size);

    void retain() { ++references; }
    // Drops one reference; the last one destroys the view.
    void release();

    // Toolkit operations, in the toolkit's slot order.
    virtual void draw(CDrawContext* context);
    virtual void mouse(CDrawContext* context, CPoint& where);
    // Answers whether the wheel was handled.
    virtual bool onWheel(CDrawContext* context, const CPoint& where, float distance);
    virtual bool isDirty() const { return dirty; }
    virtual void setDirty(bool state = true) { dirty = state; }
    // Draws the view if it is dirty, then marks it clean.
    virtual void update(CDrawContext* context);
    virtual void setBackground(CBitmap* bitmap);
    virtual void setMouseEnabled(bool state = true) { mouseEnabled = state; }
    virtual void setTransparency(bool state) { transparent = state; }
    virtual void attached(CFrame* owner) { frame = owner; }

    CBitmap* getBackground() const { return background; }
    bool getMouseEnabled() const { return mouseEnabled; }
    bool getTransparency() const { return transparent; }
    CFrame* getFrame() const { return frame; }

    CRect size;
    CRect mouseableArea;

protected:
    virtual ~CView();

    CFrame* frame = nullptr;
    CBitmap* background = nullptr;
    bool mouseEnabled = true;
    bool transparent = false;
    bool dirty = false;

private:
    int references = 1;
};

class CControlListener {
public:
    virtual ~CControlListener() = default;
    // The user changed the control's value; context is null outside mouse handling.
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
};

class CControl : public CView {
public:
    CControl(const CRect& size, CControlListener* listener = nullptr, long tag = 0,
             CBitmap* background = nullptr);

    virtual void setValue(float newValue) { value = newValue; }
    virtual float getValue() const { return value; }
    virtual void setMin(float newMin) { vmin = newMin; }
    virtual float getMin() const { return vmin; }
    virtual void setMax(float newMax) { vmax = newMax; }
    virtual float getMax() const { return vmax; }
    virtual void setOldValue(float newOld) { oldValue = newOld; }
    virtual float getOldValue() const { return oldValue; }
    virtual void setDefaultValue(float newDefault) { defaultValue = newDefault; }
    virtual float getDefaultValue() const { return defaultValue; }
    virtual void setWheelInc(float increment) { wheelInc = increment; }
    virtual float getWheelInc() const { return wheelInc; }
    // Clamps the value to min..max.
    virtual void bounceValue();
    virtual void setTag(long newTag) { tag = newTag; }
    virtual long getTag() const { return tag; }
    virtual void setListener(CControlListener* newListener) { listener = newListener; }
    virtual CControlListener* getListener() const { return listener; }

    // Dirty while the value differs from the one last drawn, or while flagged. A value
    // that is no number counts as the one drawn if that was no number too, so that
    // it is not drawn again at every idle.
    bool isDirty() const override {
        return dirty || (oldValue != value && !(std::isnan(oldValue) && std::isnan(value)));
    }
    // true forces the old value to differ from the value (-1, or 0 for the value -1)
    // and sets the flag; false makes them agree and clears the flag.
    void setDirty(bool state = true) override;

protected:
    CControlListener* listener;
    long tag;
    float oldValue = 1.0f;
    float defaultValue = 0.5f;
    float value = 0.0f;
    float vmin = 0.0f;
    float vmax = 1.0f;
    float wheelInc = 0.1f;
};
