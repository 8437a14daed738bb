#include "game/modes/VipCharacterPresenter.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/modes/VipCharacter.h"

namespace kitrace {

void VipCharacterPresenter::SetCharacter(const engine::TemplateRef& skinModel, const engine::Color& skinColor) {
    if (!characterPosition || !skinModel) return;
    engine::SceneObject* copy = engine::Instantiate(skinModel, characterPosition->transform());
    if (!copy) return;
    vipSkinModel = copy->GetComponent<SkinModel>();
    copy->AddComponent<VipCharacter>();
    auto* renderer = copy->GetComponentInChildren<engine::MeshRenderer>(true);
    if (!renderer) return;
    const int clothes = vipSkinModel ? vipSkinModel->clothesMaterialIndex : -1;
    const auto& materials = renderer->GetMaterials();
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (static_cast<int>(i) != clothes) materials[i]->SetColor(skinColor);
}

void VipCharacterPresenter::SetCharacterImage(engine::RawImage& characterImage) {
    if (!characterRenderTexture) characterRenderTexture = std::make_shared<engine::RenderTexture>(kTextureSize, kTextureSize, kDepthBits);
    if (vipCamera) vipCamera->targetTexture = characterRenderTexture;
    characterImage.texture = characterRenderTexture;
}

}  // namespace kitrace

using kitrace::VipCharacterPresenter;
ENGINE_COMPONENT(VipCharacterPresenter, engine::Component) {
    b.Field("vipCamera", &VipCharacterPresenter::vipCamera).Field("characterPosition", &VipCharacterPresenter::characterPosition);
}
