#pragma once
#include "engine/core/MathUtil.h"

namespace engine {
class Camera;
class SceneObject;
class Material;
}  // namespace engine

namespace kitrace_test {

/// A small course corner: grass, a stretch of road, one of every primitive, the sun with soft
/// shadows and the default sky; the camera looks down the road from behind, as in a race.
engine::Camera* BuildShowcaseScene();

/// A renderer with a new material of the given shader and colour on a new object.
engine::SceneObject* AddShape(const char* name, const char* mesh, engine::Vector3 position, engine::Vector3 scale,
                              engine::Color color, engine::Vector3 euler = {0, 0, 0});

}  // namespace kitrace_test
