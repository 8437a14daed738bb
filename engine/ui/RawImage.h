#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class RenderTexture;

/// Shows what a camera drew into a render texture (a live 3D picture on a screen), tinted by
/// color. Paints nothing until the texture has been drawn into once.
class RawImage : public Graphic {
public:
    std::shared_ptr<RenderTexture> texture;  ///< shared with the camera that fills it
    float cornerRadius = 0;                  ///< canvas units

    void Paint(UiPainter& painter, float alpha) override;
};

}  // namespace engine
