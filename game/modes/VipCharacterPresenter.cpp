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
    // Coloured the way the racer is in the race, so the portrait and the challenger match: the
    // blocky models wear one material per part, the first part takes the colour and the parts
    // in the clothes material the secondary one, which for the challenger is the same colour.
    const std::vector<engine::MeshRenderer*> clothes = vipSkinModel ? vipSkinModel->ClothesRenderers() : std::vector<engine::MeshRenderer*>{};
    for (const auto& m : renderer->GetMaterials()) m->SetColor(skinColor);
    for (engine::MeshRenderer* r : clothes)
        if (r != renderer) r->GetMaterial()->SetColor(skinColor);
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
