#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace engine {

class Material;

/// Draws one of the built-in meshes with its materials (each material draws the whole mesh).
/// Materials are shared (the same asset on every renderer that names it) until GetMaterial asks
/// for this renderer's own copy, which keeps the asset's name plus " (Instance)".
///
///     { "type": "MeshRenderer", "mesh": "box", "materials": ["@materials/Ground"],
///       "castShadows": true, "receiveShadows": true }
class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;
    bool WantsFrameHooks() const override { return false; }

    MeshName meshName;
    std::vector<std::shared_ptr<Material>> materials;  ///< shared or this renderer's copies
    bool castShadows = true;
    bool receiveShadows = true;

    /// The mesh (resolved from meshName on first use); SetMesh throws for an unknown name.
    const std::shared_ptr<Mesh>& mesh();
    void SetMesh(const std::string& name);

    /// The first material as it is, without copying; null when there is none.
    std::shared_ptr<Material> sharedMaterial() const;
    /// Replaces the first material (or sets it); the renderer shares it from now on.
    void SetSharedMaterial(std::shared_ptr<Material> m);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);
    /// This renderer's own copy of the first material, made on first call (for writing);
    /// a white Lit material is made when there is none.
    std::shared_ptr<Material> GetMaterial();
    /// This renderer's own copies of every material.
    const std::vector<std::shared_ptr<Material>>& GetMaterials();

    /// World-space box around the mesh.
    Bounds worldBounds();

private:
    std::shared_ptr<Material>& OwnCopy(std::size_t slot);
    std::shared_ptr<Mesh> mesh_;
    std::string meshResolved_;
    std::vector<std::weak_ptr<Material>> ownCopies_;  ///< per slot: the copy this renderer made, if any
};

}  // namespace engine
