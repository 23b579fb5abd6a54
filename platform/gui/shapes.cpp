// Ellipses, arcs and polygons of the drawing context.
//
// Ellipse rule: the ellipse inscribed in rect has its centre at the middle of the
// rectangle and half-axes of half its width and height, in continuous coordinates
// where pixel (x, y) covers [x, x + 1) x [y, y + 1). A pixel belongs to the filled
// ellipse when its centre (x + 0.5, y + 0.5) lies inside or on the ellipse. The
// outline is the set of filled pixels with at least one of their four neighbours
// outside; so the outline always lies on the filled shape and never outside rect.
// The test runs in doubled coordinates, so it is exact (see EllipseTest).
//
// Polygon rule: even-odd at pixel centres. A pixel is filled when a ray from its
// centre crosses the outline an odd number of times; pixel centres never meet a vertex
// (vertices are whole numbers), so there are no ties.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/gui/draw_context.h"

namespace {

// In doubles: exact while the rectangle is below 8192 pixels each way (every product
// stays below 2^53), and for rectangles far larger than any window a close
// approximation that cannot overflow.
struct EllipseTest {
    double sumX, sumY;    // left + right, top + bottom
    double w2, h2, w2h2;  // squared width, height and their product

    explicit EllipseTest(const CRect& r)
        : sumX(double(r.left) + r.right), sumY(double(r.top) + r.bottom),
          w2(square(double(r.right) - r.left)), h2(square(double(r.bottom) - r.top)),
          w2h2(w2 * h2) {}

    static double square(double v) { return v * v; }

    // The pixel centre, doubled and relative to the doubled centre.
    double dx(int x) const { return 2.0 * x + 1.0 - sumX; }
    double dy(int y) const { return 2.0 * y + 1.0 - sumY; }

    bool inside(int x, int y) const {
        const double X = dx(x);
        const double Y = dy(y);
        return X * X * h2 + Y * Y * w2 <= w2h2;
    }
    bool onOutline(int x, int y) const {
        return inside(x, y) && (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) ||
                                !inside(x, y + 1));
    }
};

// Runs visit(x, y) for every pixel of rect that lies inside the buffer.
template <typename Visit>
void forEachPixel(const CRect& rect, int width, int height, Visit visit) {
    const CRect area = rect.intersected(CRect(0, 0, width, height));
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) visit(x, y);
}

// a x b with y pointing up: positive when b lies counter-clockwise of a.
double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

}  // namespace

void CDrawContext::fillEllipse(const CRect& rect) {
    if (rect.isEmpty()) return;
    const EllipseTest ellipse(rect);
    const uint32_t pixel = toPixel(fillColor);
    forEachPixel(rect, width, height, [&](int x, int y) {
        if (ellipse.inside(x, y)) pixels[size_t(y) * width + x] = pixel;
    });
}

void CDrawContext::drawEllipse(const CRect& rect) {
    if (rect.isEmpty()) return;
    const EllipseTest ellipse(rect);
    const uint32_t pixel = toPixel(frameColor);
    forEachPixel(rect, width, height, [&](int x, int y) {
        if (ellipse.onOutline(x, y)) pixels[size_t(y) * width + x] = pixel;
    });
}

void CDrawContext::drawArc(const CRect& rect, const CPoint& start, const CPoint& end) {
    if (rect.isEmpty()) return;
    const EllipseTest ellipse(rect);
    // Directions with y pointing up, so that counter-clockwise means what it shows.
    double sx = 2.0 * start.x - ellipse.sumX, sy = ellipse.sumY - 2.0 * start.y;
    double ex = 2.0 * end.x - ellipse.sumX, ey = ellipse.sumY - 2.0 * end.y;
    if (sx == 0 && sy == 0) sx = 1;
    if (ex == 0 && ey == 0) ex = 1;
    const double sweep = cross(sx, sy, ex, ey);
    // The same ray twice is the whole ellipse, as for the classic arc call.
    const bool whole = sweep == 0 && sx * ex + sy * ey > 0;
    const uint32_t pixel = toPixel(frameColor);
    forEachPixel(rect, width, height, [&](int x, int y) {
        if (!ellipse.onOutline(x, y)) return;
        const double px = ellipse.dx(x), py = -ellipse.dy(y);
        const bool afterStart = cross(sx, sy, px, py) >= 0;
        const bool beforeEnd = cross(px, py, ex, ey) >= 0;
        const bool in = whole || (sweep >= 0 ? afterStart && beforeEnd : afterStart || beforeEnd);
        if (in) pixels[size_t(y) * width + x] = pixel;
    });
}

void CDrawContext::fillPolygon(const CPoint* points, int count) {
    if (points == nullptr || count < 3) return;
    int top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, height);
    const uint32_t pixel = toPixel(fillColor);
    std::vector<double> crossings;
    for (int y = top; y < bottom; ++y) {
        const double centre = y + 0.5;
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const CPoint& a = points[i];
            const CPoint& b = points[(i + 1) % count];
            if ((a.y < centre) == (b.y < centre)) continue;
            crossings.push_back(a.x + (centre - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        uint32_t* row = pixels + size_t(y) * width;
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixels whose centre x + 0.5 lies in [from, to).
            const int first = int(std::clamp(std::ceil(crossings[i] - 0.5), 0.0, double(width)));
            const int last =
                int(std::clamp(std::ceil(crossings[i + 1] - 0.5), 0.0, double(width)));
            for (int x = first; x < last; ++x) row[x] = pixel;
        }
    }
}
