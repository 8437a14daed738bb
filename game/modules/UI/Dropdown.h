#pragma once
#include <functional>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace OstraModules::UI {

/// A gear that unfolds a panel of option buttons on a tap and folds it on the next tap or when
/// the screen is touched anywhere but on the control. The panel's size and the gear's angle
/// move over kAnimationTime; taps during that time are ignored.
class Dropdown : public engine::Selectable, public engine::IPointerClickHandler {
public:
    static constexpr float kAnimationTime = 0.2f;     ///< seconds for a fold or an unfold
    static constexpr const char* kTag = "Dropdown";  ///< objects whose touch keeps the menu open

    engine::Ref<engine::RectTransform> dropdownRectTransform;      ///< the options panel
    engine::Ref<engine::RectTransform> dropdownIconRectTransform;  ///< the gear icon
    engine::Ref<engine::GridLayoutGroup> gridLayoutGroup;          ///< found on the panel when missing
    engine::Ref<engine::ContentSizeFitter> contentSizeFitter;      ///< found on the panel when missing
    engine::Ref<engine::Image> contentMaskImage;                   ///< found on the panel when missing
    std::function<void(bool)> OnOptionMenuCollapse = [](bool) {};  ///< told whether the menu is now folded

    bool autoCollapseOnScreenPress = true;
    float collapseTime = 2000;  ///< stored only
    bool openVertical = true;   ///< unfold downwards as a column (false: sideways as a row)
    engine::Vector2 collapsedSize{0, 0};  ///< canvas units, measured at start
    engine::Vector2 openSize{0, 0};       ///< canvas units, measured at start
    float collapsedRotation = 90;  ///< degrees about z
    float openRotation = 45;       ///< degrees about z
    bool optionsMenuCollapsed = true;
    engine::Vector2 targetSize{0, 0};
    float targetRotation = 0;
    bool isAnimatingDropDown = false;

    bool WantsFrameHooks() const override { return true; }
    void Awake() override;
    void Start() override;
    void Update() override;

    void Initialize();
    void OnPointerClick(engine::PointerEventData& e) override;
    void ToggleOpenCollapseDropdown();
    void CollapseMenu();
    /// Folds the menu for a touch that began this frame away from the control.
    void HandleTouch();
    /// The same for the primary mouse button (desktop testing).
    void HandleMouse();
    void SetOpenDirection();
    /// Whether a screen point lands on an element of an object tagged kTag (or inside one).
    static bool IsOverDropdown(engine::Vector2 screenPoint);

private:
    engine::Task InitializeCr();
    engine::Task AnimateDropDown();
    engine::Task RotateGear();
    void StartAnimations();

    engine::AnimationCurve easeInOut_ = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
};

}  // namespace OstraModules::UI
