/*
 * Keeps a corner and a size, and works out the far edges on each call, so changing x or y moves
 * the whole rectangle.
 */
#pragma once
#include <algorithm>

#include "engine/core/MathUtil.h"

namespace engine {

/// An axis-aligned rectangle, origin bottom-left (y up), as screen maths uses it.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // All four edges count as inside, so a point on the edge shared by two touching rectangles is
    // in both.
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    UiRect Intersect(const UiRect& o) const {
        const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        // Rectangles that don't meet give size 0, never a negative one: x ranges 0..10 and 20..30
        // give x0 = 20, x1 = 10 and width 0.
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    static UiRect FromMinMax(Vector2 mn, Vector2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
