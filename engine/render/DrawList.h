#pragma once
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/Mesh.h"

namespace engine {

class Material;

/// Per-instance data, as the instanced vertex attributes read it.
struct InstanceData {
    Matrix4 model;
    glm::vec3 normal0, normal1, normal2;  ///< columns of the normal matrix
};

/// Instances of one mesh with one material, drawn with one instanced call.
struct DrawBatch {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;  ///< null in shadow lists
    bool mirrored = false;               ///< negative-determinant transforms flip the winding
    bool receiveShadows = true;
    int firstInstance = 0;
    int instanceCount = 0;
    float distance = 0;                  ///< from the camera, for sorting transparent batches
};

/// The mesh renderers one pass draws, grouped by material and mesh so that many objects cost one
/// draw call. Built on the CPU each pass; no GL here.
class DrawList {
public:
    enum class Purpose { Camera, ShadowCasters };
    /// Collects every enabled renderer on an active object whose layer is in `layerMask` and whose
    /// bounds touch the frustum of `viewProj` (GL clip space). Opaque batches are sorted by
    /// material, transparent ones back to front from `eye`.
    void Build(const Matrix4& viewProj, const Vector3& eye, int layerMask, Purpose purpose);

    std::vector<InstanceData> instances;
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;
    int renderersSeen = 0;
    /// World box around everything collected.
    Bounds bounds;
};

/// True when the box is at least partly inside the frustum of a GL clip-space matrix.
bool BoundsInFrustum(const Bounds& b, const Matrix4& viewProj);

}  // namespace engine
