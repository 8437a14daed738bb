#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

/// Text drawn over the scene at the screen position of a point in the world: a racer's name
/// above its head, "3/6" over a vehicle. Always faces the screen, keeps its pixel size with
/// distance, and hides when the point is behind the camera or beyond maxDistance.
///
///     { "type": "WorldLabel", "text": "You", "color": "#FFFFFF", "offset": [0, 2.2, 0], "fontSize": 44 }
class WorldLabel : public Component {
public:
    WorldLabel();
    ~WorldLabel() override;
    bool WantsFrameHooks() const override { return false; }

    std::string text;
    Color color{1, 1, 1, 1};
    Color outlineColor{0.1f, 0.1f, 0.15f, 0.8f};  ///< alpha 0: no outline
    Vector3 offset{0, 0, 0};   ///< from the object's position, world units (not rotated)
    float fontSize = 56.0f;    ///< pixel height on a 1080-pixel-wide screen; scaled with the width
    float maxDistance = 120.0f;

    Vector3 worldAnchor() const;
};

}  // namespace engine
