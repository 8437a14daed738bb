#include "game/race/CourseWidth.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace kitrace {

namespace {
constexpr float kCentred = 0.5f;      ///< units off the centre line that still count as centred
constexpr float kSpanning = 0.9f;     ///< share of the road's width a piece must cover to stretch
constexpr float kAtTheEdge = 0.9f;    ///< share of the half width beyond which a piece is at an edge

bool PlainGroup(const engine::SceneObject& o) {
    for (const auto& c : o.components())
        if (!dynamic_cast<const engine::Transform*>(c.get())) return false;
    return true;
}

void WidenChildren(engine::Transform& parent, float authoredWidth, float width) {
    const float half = authoredWidth * 0.5f;
    const float shift = (width - authoredWidth) * 0.5f;
    for (engine::Transform* child : parent.children()) {
        engine::Vector3 p = child->localPosition();
        engine::Vector3 s = child->localScale();
        if (std::fabs(p.x) < kCentred) {
            if (std::fabs(s.x) >= authoredWidth * kSpanning) {
                s.x *= width / authoredWidth;
                child->SetLocalScale(s);
            } else if (s == engine::Vector3(1.0f) && PlainGroup(*child->sceneObject())) {
                WidenChildren(*child, authoredWidth, width);  // a plain group: its parts decide
            }
        } else if (std::fabs(p.x) >= half * kAtTheEdge) {
            p.x += p.x > 0.0f ? shift : -shift;
            child->SetLocalPosition(p);
        }
    }
}
}  // namespace

float CourseWidth::For(int racers, float authoredWidth) {
    const float needed = static_cast<float>(racers + 1) * minLaneWidth;
    return needed > authoredWidth ? needed : authoredWidth;
}

void CourseWidth::Widen(engine::Transform& piece, float authoredWidth, float width) {
    if (!(width > authoredWidth) || !(authoredWidth > 0.0f)) return;
    WidenChildren(piece, authoredWidth, width);
}

}  // namespace kitrace
