#pragma once
#include "engine/render/GlObject.h"

namespace engine {

/// GL objects the renderer keeps for one camera: the depth texture it fills on request.
struct CameraTargets {
    GlTexture depthTexture;
    GlFramebuffer depthFbo;
    int width = 0, height = 0;
};

}  // namespace engine
