/*
 * Paints into a grid of float colours, where drawing outside the edges has no effect. The
 * anti-aliased shapes walk the pixels around their bounding box, ask coverage() what share of each
 * lies inside, and pass that share times the opacity to blend(). The two bevels go through
 * lighten() instead, which shifts whatever colour is already there, so they belong after the fill
 * they shade. Each write clamps its result to 0..255, which makes the order of overlapping
 * operations matter.
 */
#include "tools/artwork/canvas.h"

#include <algorithm>
#include <cmath>

namespace artwork {

namespace {

float clampChannel(float v) { return std::clamp(v, 0.0f, 255.0f); }

// Projects p onto the line through a and b, then holds t to 0..1 so that the nearest point stays
// on the segment. With a = (0, 0), b = (10, 0) and p = (13, 4), t is 1.3, held to 1, and the
// distance is 5. A segment of no length keeps t at 0 and gives the distance to a.
float distanceToSegment(PointF p, PointF a, PointF b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = lengthSquared > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = p.x - (a.x + t * dx);
    const float ey = p.y - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Coverage of one pixel by a shape given as an inside test, from a 4 x 4 grid of
// samples: enough for edges that look smooth at this size.
template <typename Inside>
float coverage(int x, int y, Inside inside) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 along each axis. A vertical edge
            // through the middle of a pixel takes in 8 of the 16, giving 0.5.
            if (inside(PointF{x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f})) ++hits;
        }
    }
    return hits / 16.0f;
}

bool insideRoundedRect(PointF p, float left, float top, float width, float height, float radius) {
    const float right = left + width;
    const float bottom = top + height;
    if (p.x < left || p.x > right || p.y < top || p.y > bottom) return false;
    // The nearest point of the rectangle shrunk by the radius on each side. Beside a straight edge
    // only one of dx and dy is non-zero; in a corner both are, which makes the arc. The radius
    // must not exceed half the shorter side, because std::clamp needs its lower bound no higher
    // than its upper one.
    const float cx = std::clamp(p.x, left + radius, right - radius);
    const float cy = std::clamp(p.y, top + radius, bottom - radius);
    const float dx = p.x - cx;
    const float dy = p.y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace

// t is not limited here: 0 gives a, 1 gives b, and values beyond that overshoot.
Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour scaled(Colour c, float factor) { return {c.r * factor, c.g * factor, c.b * factor}; }

Canvas::Canvas(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), fill) {}

void Canvas::set(int x, int y, Colour c) {
    if (!inside(x, y)) return;
    pixels_[index(x, y)] = {clampChannel(c.r), clampChannel(c.g), clampChannel(c.b)};
}

void Canvas::blend(int x, int y, Colour c, float opacity) {
    // Leaving early on zero opacity lets the shapes call this for every pixel of their box,
    // covered or not.
    if (!inside(x, y) || opacity <= 0.0f) return;
    Colour& p = pixels_[index(x, y)];
    p = mix(p, c, std::min(opacity, 1.0f));
    p = {clampChannel(p.r), clampChannel(p.g), clampChannel(p.b)};
}

// Clamping makes this irreversible near the ends: 240 plus 30 stops at 255, and taking 30 off
// again leaves 225.
void Canvas::lighten(int x, int y, float amount) {
    if (!inside(x, y)) return;
    Colour& p = pixels_[index(x, y)];
    p = {clampChannel(p.r + amount), clampChannel(p.g + amount), clampChannel(p.b + amount)};
}

void Canvas::fillRect(int left, int top, int width, int height, Colour c, float opacity) {
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) blend(x, y, c, opacity);
    }
}

void Canvas::bevel(int left, int top, int width, int height, float depth, int rings) {
    for (int ring = 0; ring < rings; ++ring) {
        // Fades towards the inside. With depth 12 and two rings the amounts are 12 and 8; dividing
        // by rings + 1 keeps the innermost ring above zero.
        const float amount = depth * (1.0f - float(ring) / float(rings + 1));
        const int l = left + ring;
        const int t = top + ring;
        const int r = left + width - 1 - ring;
        const int b = top + height - 1 - ring;
        for (int x = l; x <= r; ++x) {
            lighten(x, t, amount);
            lighten(x, b, -amount);
        }
        // The corner rows are left out because the loop above has already shaded them: the top
        // corners are lit and the bottom ones darkened, once each.
        for (int y = t + 1; y < b; ++y) {
            lighten(l, y, amount);
            lighten(r, y, -amount);
        }
    }
}

void Canvas::fillCircle(PointF centre, float radius, Colour c, float opacity) {
    // The extra pixel on each side is only a margin, as pixels with no coverage are left alone by
    // blend().
    const int x0 = int(std::floor(centre.x - radius - 1));
    const int x1 = int(std::ceil(centre.x + radius + 1));
    const int y0 = int(std::floor(centre.y - radius - 1));
    const int y1 = int(std::ceil(centre.y + radius + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float cover = coverage(x, y, [&](PointF p) {
                const float dx = p.x - centre.x;
                const float dy = p.y - centre.y;
                return dx * dx + dy * dy <= radius * radius;
            });
            blend(x, y, c, cover * opacity);
        }
    }
}

void Canvas::fillRoundedRect(float left, float top, float width, float height, float radius,
                             Colour c, float opacity) {
    const float right = left + width;
    const float bottom = top + height;
    for (int y = int(std::floor(top)); y < int(std::ceil(bottom)); ++y) {
        for (int x = int(std::floor(left)); x < int(std::ceil(right)); ++x) {
            const float cover = coverage(x, y, [&](PointF p) {
                return insideRoundedRect(p, left, top, width, height, radius);
            });
            blend(x, y, c, cover * opacity);
        }
    }
}

// Finds the rims by comparing the shape with copies of itself moved one pixel diagonally. What the
// copy moved down and right fails to cover is the top left rim; the opposite copy gives the bottom
// right one. Where both rims meet, at the top right and bottom left corners, they cancel out.
void Canvas::bevelRoundedRect(float left, float top, float width, float height, float radius,
                              float depth) {
    for (int y = int(std::floor(top)) - 1; y <= int(std::ceil(top + height)) + 1; ++y) {
        for (int x = int(std::floor(left)) - 1; x <= int(std::ceil(left + width)) + 1; ++x) {
            auto cover = [&](float dx, float dy) {
                return coverage(x, y, [&](PointF p) {
                    return insideRoundedRect(PointF{p.x - dx, p.y - dy}, left, top, width, height,
                                             radius);
                });
            };
            const float shape = cover(0, 0);
            // Pixels outside the shape keep their colour, so the bevel never spills onto the
            // surroundings.
            if (shape <= 0.0f) continue;
            const float topLeftRim = std::max(0.0f, shape - cover(1, 1));
            const float bottomRightRim = std::max(0.0f, shape - cover(-1, -1));
            lighten(x, y, depth * (topLeftRim - bottomRightRim));
        }
    }
}

void Canvas::strokeLine(PointF a, PointF b, float thickness, Colour c, float opacity) {
    strokePolyline({a, b}, thickness, c, opacity);
}

void Canvas::strokePolyline(const std::vector<PointF>& points, float thickness, Colour c,
                            float opacity) {
    if (points.empty()) return;
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const PointF& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float half = thickness / 2.0f;
    // One coverage per pixel for the whole line, so joints are not blended twice.
    for (int y = int(std::floor(minY - half - 1)); y <= int(std::ceil(maxY + half + 1)); ++y) {
        for (int x = int(std::floor(minX - half - 1)); x <= int(std::ceil(maxX + half + 1)); ++x) {
            const float cover = coverage(x, y, [&](PointF p) {
                // A sample counts once however many segments it is near, and measuring distance
                // gives round ends and joints.
                for (size_t i = 0; i + 1 < points.size(); ++i) {
                    if (distanceToSegment(p, points[i], points[i + 1]) <= half) return true;
                }
                // A single point has no segments for the loop, so it is drawn as a dot as wide as
                // the line.
                return points.size() == 1 && distanceToSegment(p, points[0], points[0]) <= half;
            });
            blend(x, y, c, cover * opacity);
        }
    }
}

void Canvas::fillPolygon(const std::vector<PointF>& points, Colour c, float opacity) {
    if (points.size() < 3) return;
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const PointF& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    for (int y = int(std::floor(minY)); y <= int(std::ceil(maxY)); ++y) {
        for (int x = int(std::floor(minX)); x <= int(std::ceil(maxX)); ++x) {
            const float cover = coverage(x, y, [&](PointF p) {
                bool in = false;  // even-odd rule
                // j trails i by one and starts at the last point, so the outline closes itself
                // without repeating the first point.
                for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                    const PointF& a = points[i];
                    const PointF& b = points[j];
                    // Counts edges crossed by a ray going right from the sample. For an edge from
                    // (0, 0) to (10, 10) and a sample at (3, 5), the crossing is at x = 5, so the
                    // state flips. The first test also rejects horizontal edges, which would
                    // divide by zero.
                    if ((a.y > p.y) != (b.y > p.y) &&
                        p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                        in = !in;
                    }
                }
                return in;
            });
            blend(x, y, c, cover * opacity);
        }
    }
}

}  // namespace artwork
