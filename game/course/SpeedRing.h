#pragma once
#include <memory>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "game/course/RoadObstacle.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace kitrace {

/// How a ring pushes and shows it.
struct SpeedRingSettings {
    float boost = 1.2f;      ///< units/s added to the vehicle's boost per contact check
    float flash = 2.0f;      ///< the ring's colour is multiplied by this when touched
    float easeRate = 12.0f;  ///< per second; the colour returns to rest at this rate
};

/// A ring over the road: driving through it adds a smaller boost than a pad, and it flashes brighter.
class SpeedRing : public RoadObstacle {
public:
    engine::Ref<engine::MeshRenderer> ringSpriteRenderer;  ///< editor-set; the ring's face
    engine::Color startColor{1, 1, 1, 1};
    SpeedRingSettings settings;

    bool WantsFrameHooks() const override { return true; }
    void Awake() override;
    void Update() override;
    void Hit(Vehicle* vehicle) override;

private:
    std::shared_ptr<engine::Material> material_;  ///< this ring's own copy
};

}  // namespace kitrace
