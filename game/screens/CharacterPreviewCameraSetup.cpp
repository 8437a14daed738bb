/*
 * Shows one model in front of its own camera and draws it into a texture that screens can display.
 * Create copies a rig template, moves the copy clear of other open rigs and calls Initialize,
 * which sets up the target, replaces the model and puts it on the pivot's layer. Dress needs that
 * model, so it comes after Initialize, and Snapshot comes last because it freezes the picture.
 */
#include "game/screens/CharacterPreviewCameraSetup.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/progression/ColorDatabase.h"
#include "game/progression/SkinModel.h"
#include "game/race/LevelBuilder.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

namespace {
void SetLayerRecursively(engine::Transform* t, int layer) {
    t->sceneObject()->layer = layer;
    for (engine::Transform* child : t->children()) SetLayerRecursively(child, layer);
}
}  // namespace

void CharacterPreviewCameraSetup::Initialize(const CharacterStub& characterStub) { Initialize(characterStub.character); }

void CharacterPreviewCameraSetup::Initialize(const engine::TemplateRef& model) {
    // Made once and kept by later calls, so a changed textureSize has to be set before the first
    // Initialize.
    if (!RenderTexture) RenderTexture = std::make_shared<engine::RenderTexture>(textureSize, textureSize, kDepthBits);
    if (previewCamera) previewCamera->targetTexture = RenderTexture;
    if (!pivot) {
        engine::Log::Warning("CharacterPreviewCameraSetup {}: no pivot to stand the model on", sceneObject()->name);
        return;
    }
    if (model_) engine::Destroy(model_.Get());
    // Cleared first, so an empty template leaves the rig without a model rather than with the old
    // one.
    model_ = {};
    if (model) model_ = engine::Instantiate(model, pivot->transform());
    // The copy brings its template's own layers, which the preview camera may not see.
    ApplyLayer();
}

void CharacterPreviewCameraSetup::ApplyLayer() {
    if (pivot) SetLayerRecursively(pivot->transform(), pivot->layer);
}

// A vehicle takes the main colour only, a skin both; skins with real colours keep their own look.
// Without a model nothing happens.
void CharacterPreviewCameraSetup::Dress(const ColorStub& color) {
    if (auto* vehicle = model_ ? model_->GetComponent<Vehicle>() : nullptr) vehicle->setColor(color.color);
    if (auto* skin = model_ ? model_->GetComponent<SkinModel>() : nullptr; skin && !skin->hasRealColorsInSkin)
        skin->ApplyColors(color.color, color.secondaryColor);
}

void CharacterPreviewCameraSetup::DressInChosenColor() {
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    if (const ColorStub* chosen = builder && builder->colorDatabase ? builder->colorDatabase->getPersistedChosenColor() : nullptr)
        Dress(*chosen);
}

bool CharacterPreviewCameraSetup::Snapshot() {
    if (!previewCamera || !previewCamera->Render()) return false;
    // Stopped only after a successful draw: the target keeps the picture, and later turning or
    // recolouring no longer shows.
    previewCamera->SetEnabled(false);
    return true;
}

void CharacterPreviewCameraSetup::Update() {
    // Scaled by frame time, so the speed does not depend on the frame rate: a 0.02 s frame turns
    // the model 2 degrees.
    if (CanRotate && pivot) pivot->transform()->Rotate(engine::Vector3(0, kTurnSpeed * engine::Time::deltaTime, 0));
}

void CharacterPreviewCameraSetup::OnDestroy() {
    // The camera shares ownership of the target, so both references must go before the last screen
    // holding it can free it.
    if (previewCamera) previewCamera->targetTexture.reset();
    RenderTexture.reset();
}

CharacterPreviewCameraSetup* CharacterPreviewCameraSetup::Create(const engine::TemplateRef& rigTemplate,
                                                                 const engine::TemplateRef& model) {
    if (!rigTemplate) return nullptr;
    engine::SceneObject* copy = engine::Instantiate(rigTemplate);
    auto* rig = copy ? copy->GetComponent<CharacterPreviewCameraSetup>() : nullptr;
    if (!rig) {
        // Removes the useless copy, which would otherwise stay in the scene.
        if (copy) engine::Destroy(copy);
        engine::Log::Error("CharacterPreviewCameraSetup: the template {} has no CharacterPreviewCameraSetup on its root",
                           rigTemplate.name());
        return nullptr;
    }
    // Every rig's camera sees the whole preview layer: rigs open at once stand apart.
    int others = 0;
    for (CharacterPreviewCameraSetup* r : engine::Engine::Current().FindObjectsOfType<CharacterPreviewCameraSetup>(true))
        if (r != rig && !r->IsDestroyed()) ++others;
    // With two other rigs open, x is 1000 + 2 * 40 = 1080.
    rig->transform()->SetLocalPosition(kPlace + engine::Vector3(kSpacing * static_cast<float>(others), 0, 0));
    rig->Initialize(model);
    return rig;
}

}  // namespace kitrace

using kitrace::CharacterPreviewCameraSetup;
ENGINE_COMPONENT(CharacterPreviewCameraSetup, engine::Component) {
    b.Field("previewCamera", &CharacterPreviewCameraSetup::previewCamera)
        .Field("pivot", &CharacterPreviewCameraSetup::pivot)
        .Field("CanRotate", &CharacterPreviewCameraSetup::CanRotate)
        .Field("textureSize", &CharacterPreviewCameraSetup::textureSize).Range(16, 2048);
}
