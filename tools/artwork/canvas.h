// A floating-point RGB picture that the artwork is painted into before it is
// quantised to the bitmap formats. Shapes are anti-aliased by coverage.
#pragma once

#include <cstddef>
#include <vector>

namespace artwork {

struct Colour {
    float r = 0.0f;  // 0..255
    float g = 0.0f;
    float b = 0.0f;
};

Colour mix(Colour a, Colour b, float t);
Colour scaled(Colour c, float factor);

struct PointF {
    float x = 0.0f;
    float y = 0.0f;
};

class Canvas {
public:
    Canvas(int width, int height, Colour fill = {});

    int width() const { return width_; }
    int height() const { return height_; }

    Colour at(int x, int y) const { return pixels_[index(x, y)]; }
    void set(int x, int y, Colour c);
    // Blends c over the pixel with the given opacity (0..1); outside pixels are ignored.
    void blend(int x, int y, Colour c, float opacity);
    // Adds a signed amount to every channel (used for light and shade).
    void lighten(int x, int y, float amount);

    void fillRect(int left, int top, int width, int height, Colour c, float opacity = 1.0f);
    // Light on the top and left edges, shade on the bottom and right (raised when
    // depth > 0, sunken when depth < 0), one pixel wide per ring.
    void bevel(int left, int top, int width, int height, float depth, int rings = 1);

    // Anti-aliased shapes, coordinates in pixels (pixel centres at +0.5).
    void fillCircle(PointF centre, float radius, Colour c, float opacity = 1.0f);
    void fillRoundedRect(float left, float top, float width, float height, float radius,
                         Colour c, float opacity = 1.0f);
    // The one-pixel rims of a rounded rectangle: raised when depth > 0 (light on the
    // inner top left, shade on the inner bottom right), sunken when depth < 0.
    void bevelRoundedRect(float left, float top, float width, float height, float radius,
                          float depth);
    void strokeLine(PointF a, PointF b, float thickness, Colour c, float opacity = 1.0f);
    void strokePolyline(const std::vector<PointF>& points, float thickness, Colour c,
                        float opacity = 1.0f);
    void fillPolygon(const std::vector<PointF>& points, Colour c, float opacity = 1.0f);

private:
    int index(int x, int y) const { return y * width_ + x; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_;
    int height_;
    std::vector<Colour> pixels_;
};

}  // namespace artwork
