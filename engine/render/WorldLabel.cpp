/*
 * Exposes the label's settings to reflection, keeps each live label in a shared instance list, and
 * computes the world point its text hangs from.
 */
#include "engine/render/WorldLabel.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/InstanceList.h"

namespace engine {

ENGINE_COMPONENT(WorldLabel, Component) {
    b.Field("text", &WorldLabel::text);
    b.Field("color", &WorldLabel::color);
    b.Field("outlineColor", &WorldLabel::outlineColor);
    b.Field("offset", &WorldLabel::offset).Range(-100, 100);
    b.Field("fontSize", &WorldLabel::fontSize).Range(1, 1000);
    b.Field("maxDistance", &WorldLabel::maxDistance).Range(0, 100000);
}

WorldLabel::WorldLabel() { InstanceList<WorldLabel>::Add(this); }
WorldLabel::~WorldLabel() { InstanceList<WorldLabel>::Remove(this); }

// An object at (10, 0, 5) with offset (0, 2.2, 0) anchors at (10, 2.2, 5), however it is turned.
Vector3 WorldLabel::worldAnchor() const { return transform()->position() + offset; }

}  // namespace engine
