#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Camera;
}

namespace kitrace {

class Player;

/// Where the arrow at the screen's edge sits: a viewport point (0..1 across, 0..1 up) and the
/// direction it points in, degrees counter-clockwise from right.
struct EdgeArrowPlacement {
    bool shown = false;
    engine::Vector2 viewportPoint{0.5f, 0.5f};
    float angle = 0.0f;
};

/// While the user carries a part and its own vehicle is off screen, an arrow at the screen's
/// edge points to the vehicle, in the user's colour. It sits on its own canvas over the race.
class VehicleArrow : public engine::Component {
public:
    engine::Ref<engine::RectTransform> arrow;  ///< the arrow's rectangle; its image points up
    engine::Ref<engine::Image> arrowImage;     ///< tinted with the user's colour
    float edgeMargin = 0.09f;   ///< share of the screen's width kept between the arrow and the edge
    float pulseScale = 0.12f;   ///< share the arrow grows at the top of its pulse
    float pulseRate = 2.5f;     ///< pulses per second

    /// What the arrow does this frame; refreshed late in the frame.
    EdgeArrowPlacement placement;

    void LateUpdate() override;

    /// The user's state that asks for the arrow: in control on foot, carrying a part, with an
    /// own vehicle in the area.
    static bool Wanted(const Player* user);
    /// Where an arrow to a point seen at viewport (z: depth, negative behind the camera) goes on
    /// a screen of that aspect (width / height), margin a share of the width kept from the edge;
    /// not shown while the point is on the screen.
    static EdgeArrowPlacement Place(engine::Vector3 viewport, float aspect, float margin);
    /// The whole rule: the user's state, then where its vehicle is seen by the camera.
    static EdgeArrowPlacement Decide(const Player* user, const engine::Camera* camera, float margin);

private:
    void Show(bool shown);
    float pulseTime_ = 0.0f;
};

}  // namespace kitrace
