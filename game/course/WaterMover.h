#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {
class Material;
}

namespace kitrace {

/// Scrolls a water surface's texture, repeating it once per world unit across the surface.
class WaterMover : public engine::Component {
public:
    engine::Vector2 waterCurrent{0.1f, 0.1f};  ///< texture units per second

    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> material_;  ///< this surface's own copy
};

}  // namespace kitrace
