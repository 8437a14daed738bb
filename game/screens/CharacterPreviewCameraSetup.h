#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "game/progression/CharacterStub.h"
#include "game/progression/ColorStub.h"

namespace kitrace {

/// A preview rig: a camera that sees only the pivot's layer draws one character model, turning
/// slowly on its spot, into a render target that a screen shows in a RawImage. Screens place
/// the rig far from the race (local position (1000, 0, 0), the next ones further along x) and
/// destroy it when they close; the target goes with the last holder.
class CharacterPreviewCameraSetup : public engine::Component {
public:
    static constexpr int kTextureSize = 512;       ///< pixels per side, unless the rig says otherwise
    static constexpr int kDepthBits = 16;
    static constexpr float kTurnSpeed = 100.0f;    ///< degrees per second about the pivot's y
    static inline const engine::Vector3 kPlace{1000, 0, 0};  ///< where the screens put the first rig
    static constexpr float kSpacing = 40.0f;       ///< metres along x between rigs open at once

    engine::Ref<engine::Camera> previewCamera;  ///< authored to see only the pivot's layer
    engine::Ref<engine::SceneObject> pivot;
    std::shared_ptr<engine::RenderTexture> RenderTexture;
    bool CanRotate = true;
    int textureSize = kTextureSize;  ///< pixels per side of the target (small rigs for small pictures)

    void Initialize(const CharacterStub& characterStub);
    /// The same for any model template (the unlock screen's vehicle).
    void Initialize(const engine::TemplateRef& model);
    /// Puts the pivot's layer on everything below it again (after adding to the model).
    void ApplyLayer();
    /// Puts a racer colour on the model, as the racer or its vehicle wears it.
    void Dress(const ColorStub& color);
    /// The user's chosen colour, when the catalogue is there.
    void DressInChosenColor();
    /// Draws the camera once now and stops it, for a still picture; false when nothing can draw
    /// (headless runs).
    bool Snapshot();
    void Update() override;
    void OnDestroy() override;

    /// Copies `rigTemplate` into the scene at kPlace and initialises it with `model`; null (and
    /// a log line) when the template has no rig on its root.
    static CharacterPreviewCameraSetup* Create(const engine::TemplateRef& rigTemplate, const engine::TemplateRef& model);

    engine::SceneObject* model() const { return model_.Get(); }

private:
    engine::Ref<engine::SceneObject> model_;
};

}  // namespace kitrace
