/*
 * Presents the next unlockable vehicle and leads on to the next level. Awake looks the unlockable
 * up and hands it to loadReward, which tries ShowVehicle first and falls back to the flat icon
 * when that returns false. Whichever picture is shown then gets the endless wobble. The preview
 * rig belongs to this view: it is destroyed before another is made and when the view is disabled.
 */
#include "game/screens/NewVehicleView.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/assembly/VehicleItemPosition.h"
#include "game/vehicles/GeneralVehicleController.h"
#include "engine/core/SceneObject.h"
#include "game/modules/Localization/LocalizationController.h"
#include "game/race/GameController.h"
#include "game/race/LevelController.h"

namespace kitrace {

void NewVehicleView::Awake() {
    UIView::Awake();
    if (continueButton) continueButton->onClick.AddListener([this] { continuePressed(); });
    loadNextUnlockable();
}

void NewVehicleView::loadNextUnlockable() {
    const LevelController* levels = LevelController::Instance.Get();
    // With no database or no next unlockable the pictures and title stay as laid out, and continue
    // still works.
    if (!levels || !levels->rewardDatabase) return;
    if (const LevelUnlockable* unlockable = levels->rewardDatabase->GetNextUnlockable(levels->currentLevelNumber))
        loadReward(*unlockable);
}

void NewVehicleView::loadReward(const LevelUnlockable& unlockable) {
    // The lookup key is "Vehicle" followed by the title, and the bare title is the fallback.
    if (titleText)
        titleText->text = OstraModules::Localization::LocalizationController::TextOr("Vehicle" + unlockable.unlockableTitle,
                                                                                     unlockable.unlockableTitle);
    // Decided before the icon is touched, because the icon is active exactly when the live vehicle
    // is not.
    const bool live = ShowVehicle(unlockable);
    if (previewImage) {
        previewImage->sprite = unlockable.unlockableIcon;
        previewImage->sceneObject()->SetActive(!live);
    }
    engine::Transform* shown = live ? vehicleImage->transform() : previewImage ? previewImage->transform() : nullptr;
    if (!shown) return;
    // The wobble loops until stopped, so an earlier one must end before a new one starts, or both
    // would write scales.
    StopAllTasks();
    StartTask(wobble_.Run(shown, imageWobbleDuration, imageWobbleScale, &imageWobbleCurve));
}

bool NewVehicleView::ShowVehicle(const LevelUnlockable& unlockable) {
    DestroyRig();
    // Hidden up front, so that each return of false below leaves the live picture off.
    if (vehicleImage) vehicleImage->sceneObject()->SetActive(false);
    if (!vehicleImage || !unlockable.unlockableModel) return false;
    characterPreviewCameraSetup = CharacterPreviewCameraSetup::Create(characterPreviewCameraSetupTemplate, unlockable.unlockableModel);
    engine::SceneObject* model = characterPreviewCameraSetup ? characterPreviewCameraSetup->model() : nullptr;
    if (!model) return false;
    // The parked frame has empty slots: every one gets its part, as a finished vehicle wears it.
    const GeneralVehicleController* catalogue = GeneralVehicleController::Instance.Get();
    // The part is found by matching template names. The loop has no break, so the last match wins;
    // with no match the vehicle is shown without added parts.
    engine::TemplateRef part;
    if (catalogue)
        for (const GeneralVehicleInfo& info : catalogue->generalVehicleInfos)
            if (info.vehicleTemplate.name() == unlockable.unlockableModel.name()) part = info.vehicleItemTemplate;
    if (part)
        for (VehicleItemPosition* slot : model->GetComponentsInChildren<VehicleItemPosition>(true))
            if (engine::SceneObject* copy = engine::Instantiate(part, slot->transform())) {
                // Clears any offset the template carries, so the copy sits at its slot; the y
                // scale of -1 mirrors it along that axis.
                copy->transform()->SetLocalPosition(engine::Vector3(0.0f));
                copy->transform()->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
                copy->transform()->SetLocalScale(engine::Vector3(1.0f, -1.0f, 1.0f));
            }
    // Follows the loop above, so the new parts already hang under the model when the layer and the
    // colours are set.
    characterPreviewCameraSetup->ApplyLayer();
    characterPreviewCameraSetup->DressInChosenColor();
    vehicleImage->texture = characterPreviewCameraSetup->RenderTexture;
    vehicleImage->sceneObject()->SetActive(true);
    return true;
}

void NewVehicleView::DestroyRig() {
    if (characterPreviewCameraSetup) engine::Destroy(characterPreviewCameraSetup->sceneObject());
    // The reference is emptied and the texture dropped along with the rig, so the picture does not
    // keep hold of its render target.
    characterPreviewCameraSetup = {};
    if (vehicleImage) vehicleImage->texture.reset();
}

void NewVehicleView::OnDisable() { DestroyRig(); }

// continued_ is not reset, so Continued() stays true for the rest of this view's life. Moving on
// uses the same RestartLevel call as a retry.
void NewVehicleView::continuePressed() {
    if (continued_) return;  // one press, one next level
    continued_ = true;
    if (continueButton) continueButton->SetInteractable(false);
    if (GameController* game = GameController::Instance.Get()) game->RestartLevel();
}

}  // namespace kitrace

using kitrace::NewVehicleView;
ENGINE_COMPONENT(NewVehicleView, OstraModules::UI::UIView) {
    b.Field("previewImage", &NewVehicleView::previewImage)
        .Field("titleText", &NewVehicleView::titleText)
        .Field("imageWobbleDuration", &NewVehicleView::imageWobbleDuration).Range(0, 60)
        .Field("imageWobbleScale", &NewVehicleView::imageWobbleScale).Range(0, 10)
        .Field("imageWobbleCurve", &NewVehicleView::imageWobbleCurve)
        .Field("continueButton", &NewVehicleView::continueButton)
        .Field("characterPreviewCameraSetupTemplate", &NewVehicleView::characterPreviewCameraSetupTemplate)
        .Field("vehicleImage", &NewVehicleView::vehicleImage);
}
