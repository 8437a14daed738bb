#pragma once
#include "engine/core/Component.h"

namespace engine {

/// A soft dark disc on the ground under the object, drawn instead of the sun's shadow map on
/// devices too weak for one (see ShadowMap::TechniqueFor). Nested blobs are drawn once: a part
/// carried by a racer sits inside the racer's own blob.
///
///     { "type": "BlobShadow", "radius": 0, "strength": 0.6, "fadeHeight": 8 }
class BlobShadow : public Component {
public:
    BlobShadow();
    ~BlobShadow() override;
    bool WantsFrameHooks() const override { return false; }

    float radius = 0.0f;      ///< world units; 0 fits the object's meshes seen from above
    float strength = 0.6f;    ///< darkness at the centre, 0..1
    float fadeHeight = 8.0f;  ///< world units above the ground where the blob has faded out
};

}  // namespace engine
