#include "tools/artwork/symbols.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace artwork {

namespace {

constexpr float kStroke = 1.15f;

using SymbolFn = void (*)(Canvas&, PointF, Colour);

PointF at(PointF c, float dx, float dy) { return {c.x + dx, c.y + dy}; }

// One grain: a few cycles of a wave under a Hann window.
void grainSymbol(Canvas& canvas, PointF c, Colour colour) {
    std::vector<PointF> wave;
    for (int i = 0; i <= 28; ++i) {
        const float t = float(i) / 28.0f;
        const float window = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * t);
        const float y = -4.6f * window * std::sin(2.0f * std::numbers::pi_v<float> * 3.0f * t);
        wave.push_back(at(c, -7.5f + 15.0f * t, y));
    }
    canvas.strokePolyline(wave, kStroke, colour);
}

void arrowHead(Canvas& canvas, PointF tip, float direction, Colour colour) {
    canvas.fillPolygon({tip, at(tip, -2.8f, -3.4f * direction), at(tip, 2.8f, -3.4f * direction)},
                       colour);
}

// Up and down: the pitch factor goes both ways around unity.
void pitchSymbol(Canvas& canvas, PointF c, Colour colour) {
    canvas.strokeLine(at(c, -3.5f, 4.5f), at(c, -3.5f, -3.0f), kStroke, colour);
    arrowHead(canvas, at(c, -3.5f, -5.5f), -1.0f, colour);
    canvas.strokeLine(at(c, 3.5f, -4.5f), at(c, 3.5f, 3.0f), kStroke, colour);
    arrowHead(canvas, at(c, 3.5f, 5.5f), 1.0f, colour);
}

// A low-pass response: flat, a small resonance, then the roll-off.
void filterSymbol(Canvas& canvas, PointF c, Colour colour) {
    std::vector<PointF> curve;
    for (int i = 0; i <= 30; ++i) {
        const float t = float(i) / 30.0f;
        const float x = -7.5f + 15.0f * t;
        const float bump = 1.6f * std::exp(-std::pow((t - 0.5f) / 0.09f, 2.0f));
        const float fall = t > 0.5f ? std::pow((t - 0.5f) / 0.5f, 1.3f) * 9.0f : 0.0f;
        curve.push_back(at(c, x, -2.5f - bump + fall));
    }
    canvas.strokePolyline(curve, kStroke, colour);
}

// An impulse and its echoes dying away.
void decaySymbol(Canvas& canvas, PointF c, Colour colour) {
    const float heights[] = {10.0f, 7.4f, 5.6f, 4.2f, 3.0f, 2.1f, 1.4f};
    for (int i = 0; i < 7; ++i) {
        const float x = -7.0f + 2.33f * float(i);
        canvas.strokeLine(at(c, x, 5.0f), at(c, x, 5.0f - heights[i]), kStroke, colour);
    }
}

// A room seen in perspective.
void roomSymbol(Canvas& canvas, PointF c, Colour colour) {
    const PointF f0 = at(c, -7.0f, -2.0f), f1 = at(c, 2.5f, -2.0f), f2 = at(c, 2.5f, 5.5f),
                 f3 = at(c, -7.0f, 5.5f);
    const PointF d{4.5f, -3.5f};
    auto back = [&](PointF p) { return PointF{p.x + d.x, p.y + d.y}; };
    canvas.strokePolyline({f0, f1, f2, f3, f0}, kStroke, colour);
    canvas.strokePolyline({f0, back(f0), back(f1), back(f2), f2}, kStroke, colour);
    canvas.strokeLine(f1, back(f1), kStroke, colour);
}

constexpr SymbolFn kSymbolTable[] = {grainSymbol, pitchSymbol, filterSymbol, decaySymbol,
                                     roomSymbol};

}  // namespace

void drawParameterSymbol(Canvas& canvas, int index, PointF centre, Colour colour) {
    // A soft shadow first, so the symbol reads as printed on the panel.
    kSymbolTable[index](canvas, at(centre, 0.7f, 0.9f), Colour{0, 6, 0});
    kSymbolTable[index](canvas, centre, colour);
}

}  // namespace artwork
