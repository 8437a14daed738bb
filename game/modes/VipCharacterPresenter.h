#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "game/progression/SkinModel.h"

namespace kitrace {

/// A small stage far from the course with its own camera: the VIP challenger stands on it and
/// the camera draws it into a texture the offer screen shows.
class VipCharacterPresenter : public engine::Component {
public:
    static constexpr int kTextureSize = 512;  ///< pixels, square
    static constexpr int kDepthBits = 16;  ///< the smallest depth buffer the texture offers; one figure needs no more

    engine::Ref<engine::Camera> vipCamera;
    engine::Ref<engine::SceneObject> characterPosition;
    engine::Ref<SkinModel> vipSkinModel;
    std::shared_ptr<engine::RenderTexture> characterRenderTexture;  ///< made on first use

    bool WantsFrameHooks() const override { return false; }
    /// Puts a copy of the model on the stage, nodding, coloured as the challenger is in the race.
    void SetCharacter(const engine::TemplateRef& skinModel, const engine::Color& skinColor);
    /// Makes the camera draw into the texture and the image show it.
    void SetCharacterImage(engine::RawImage& characterImage);
};

}  // namespace kitrace
