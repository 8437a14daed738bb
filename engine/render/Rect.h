#pragma once
#include "engine/core/MathUtil.h"
#include "engine/core/Reflect.h"

namespace engine {

/// A rectangle by its lower-left corner and size (camera viewports use 0..1 of the target).
struct Rect {
    float x = 0, y = 0, width = 1, height = 1;
    friend bool operator==(const Rect&, const Rect&) = default;
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

/// In data: [x, y, width, height].
template <> struct Codec<Rect> {
    static void Read(Rect& out, const Json& j, LoadContext& ctx) {
        Vector4 v;
        Codec<Vector4>::Read(v, j, ctx);
        if (v.z < 0 || v.w < 0) ctx.Fail("a rectangle [x, y, width, height] with a size of 0 or more");
        out = {v.x, v.y, v.z, v.w};
    }
    static Json Write(const Rect& r) { return Json::array({r.x, r.y, r.width, r.height}); }
};

}  // namespace engine
