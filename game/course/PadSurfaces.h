#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine {
class Material;
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace kitrace {

/// The scrolling surfaces of a pad: its direct children tagged "MovingPlatformPad", sharing one
/// private copy of the first surface's material, so touching one pad never flashes another.
class PadSurfaces {
public:
    static constexpr const char* kTag = "MovingPlatformPad";

    /// What is wrong with the pad's surfaces, or "" when it has at least one and each carries a
    /// mesh renderer with a material.
    static std::string Problem(const engine::SceneObject& pad);

    /// Makes the private copy and hands it to every surface; without valid surfaces it logs and
    /// the pad stays inert (material() is null).
    void Create(engine::SceneObject& pad, const char* kind);
    const std::shared_ptr<engine::Material>& material() const { return material_; }
    engine::Color startColor() const { return startColor_; }

    /// Eases the colour back to rest by t (clamped to 1) and scrolls the texture at speed.
    void Ease(float t, float scrollSpeed, float dt);
    void SetColor(const engine::Color& c);

private:
    std::shared_ptr<engine::Material> material_;
    engine::Color startColor_{1, 1, 1, 1};
};

}  // namespace kitrace
