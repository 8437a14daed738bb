/*
 * Folds and unfolds an options panel by animating its sizeDelta while a gear icon turns. Start
 * launches a task that waits for the end of the frame, measures the laid-out panel as openSize,
 * derives collapsedSize from it and leaves the menu folded. After that, a tap or a press elsewhere
 * picks targetSize and targetRotation, and two tasks move the panel and the icon there.
 * isAnimatingDropDown is raised while the size moves and keeps further taps and presses out.
 */
#include "game/modules/UI/Dropdown.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/modules/AnimationHelper.h"

namespace OstraModules::UI {

void Dropdown::Awake() {
    Selectable::Awake();
    if (!dropdownRectTransform) return;
    engine::SceneObject* panel = dropdownRectTransform->sceneObject();
    if (!gridLayoutGroup) gridLayoutGroup = panel->GetComponent<engine::GridLayoutGroup>();
    if (!contentSizeFitter) contentSizeFitter = panel->GetComponent<engine::ContentSizeFitter>();
    if (!contentMaskImage) contentMaskImage = panel->GetComponent<engine::Image>();
}

void Dropdown::Start() { Initialize(); }

void Dropdown::Initialize() {
    if (!dropdownRectTransform) {
        engine::Log::Error("Dropdown on \"{}\": no dropdownRectTransform (the options panel); the gear turns but nothing unfolds",
                           sceneObject()->name);
        return;
    }
    StartTask(InitializeCr());
}

engine::Task Dropdown::InitializeCr() {
    // The panel is measured once the size fitter has laid it out; hidden meanwhile.
    engine::Color maskColor;
    if (contentMaskImage) {
        maskColor = contentMaskImage->color;
        // Only the alpha is cleared; the saved colour comes back further down, in the same
        // uninterrupted run that folds the panel, so the full-size panel is not shown in between.
        contentMaskImage->color.a = 0;
    }
    co_await engine::EndOfFrame();
    // The panel can be destroyed during the wait, so the reference is tested again.
    if (!dropdownRectTransform) co_return;
    // Brings the layout up to date first, because the size read next becomes openSize for good.
    if (auto* ui = engine::UiSystem::Current()) ui->Layout();
    const engine::Vector2 size = dropdownRectTransform->sizeDelta;
    // Only the opening direction shrinks to zero: a panel of 100 by 400 folds to 100 by 0 when
    // vertical and to 0 by 400 when sideways.
    collapsedSize = openVertical ? engine::Vector2{size.x, 0} : engine::Vector2{0, size.y};
    openSize = size;
    // An enabled fitter would keep setting the size from the content and work against the animated
    // sizeDelta.
    if (contentSizeFitter) contentSizeFitter->SetEnabled(false);
    if (contentMaskImage) contentMaskImage->color = maskColor;

    optionsMenuCollapsed = true;
    dropdownRectTransform->sizeDelta = collapsedSize;
    targetSize = collapsedSize;
    targetRotation = collapsedRotation;
    if (dropdownIconRectTransform) dropdownIconRectTransform->transform()->SetLocalEulerAngles({0, 0, collapsedRotation});
    SetOpenDirection();
}

void Dropdown::SetOpenDirection() {
    if (gridLayoutGroup) {
        gridLayoutGroup->childAlignment = openVertical ? engine::TextAnchor::UpperCenter : engine::TextAnchor::MiddleLeft;
        gridLayoutGroup->constraint = openVertical ? engine::GridLayoutGroup::Constraint::FixedColumnCount
                                                   : engine::GridLayoutGroup::Constraint::FixedRowCount;
        gridLayoutGroup->constraintCount = 1;
    }
    if (contentSizeFitter) {
        // Across the opening direction the panel keeps its own size.
        using Fit = engine::ContentSizeFitter::FitMode;
        contentSizeFitter->horizontalFit = openVertical ? Fit::Unconstrained : Fit::PreferredSize;
        contentSizeFitter->verticalFit = openVertical ? Fit::PreferredSize : Fit::Unconstrained;
    }
    if (dropdownRectTransform) {
        // The pivot sits on the edge that must stay still while the size grows. Vertically, the
        // panel's top centre hangs from the parent's bottom centre; sideways, its left middle sits
        // on the parent's right middle.
        dropdownRectTransform->pivot = openVertical ? engine::Vector2{0.5f, 1} : engine::Vector2{0, 0.5f};
        const engine::Vector2 anchor = openVertical ? engine::Vector2{0.5f, 0} : engine::Vector2{1, 0.5f};
        dropdownRectTransform->SetAnchors(anchor, anchor);
    }
}

void Dropdown::OnPointerClick(engine::PointerEventData& e) {
    // Marked even when the tap is then ignored, so a tap during the animation still counts as
    // handled.
    e.used = true;
    if (!isAnimatingDropDown && IsInteractable()) ToggleOpenCollapseDropdown();
}

void Dropdown::ToggleOpenCollapseDropdown() {
    const bool wasCollapsed = optionsMenuCollapsed;
    optionsMenuCollapsed = !optionsMenuCollapsed;
    // With the default angles, unfolding turns the gear from 90 to 45 degrees while the panel
    // grows to openSize; folding goes back. Both targets are set before StartAnimations because
    // the tasks read them when they begin.
    targetSize = wasCollapsed ? openSize : collapsedSize;
    targetRotation = wasCollapsed ? openRotation : collapsedRotation;
    StartAnimations();
    // The listener hears the new state as the movement starts, not when it ends.
    OnOptionMenuCollapse(optionsMenuCollapsed);
}

void Dropdown::CollapseMenu() {
    // Without this an already folded menu would animate again and tell the listener a second time.
    if (optionsMenuCollapsed) return;
    optionsMenuCollapsed = true;
    OnOptionMenuCollapse(true);
    targetSize = collapsedSize;
    targetRotation = collapsedRotation;
    StartAnimations();
}

void Dropdown::StartAnimations() {
    StartTask(RotateGear());
    StartTask(AnimateDropDown());
}

void Dropdown::Update() {
    if (!autoCollapseOnScreenPress || optionsMenuCollapsed || isAnimatingDropDown) return;
    // A desktop mouse makes no touches: its presses fold the menu by the same rule.
    if (engine::Input::touches().empty()) HandleMouse();
    else HandleTouch();
}

bool Dropdown::IsOverDropdown(engine::Vector2 screenPoint) {
    const engine::UiSystem* ui = engine::UiSystem::Current();
    // Starts at the element hit and climbs through its parents, so an option button inside a
    // tagged object counts as inside. With no UI system or nothing hit the loop does not run, and
    // the point counts as outside. The gear must count as inside, or pressing it would fold the
    // menu here as well as through OnPointerClick.
    for (engine::SceneObject* o = ui ? ui->Raycast(screenPoint) : nullptr; o;) {
        if (o->CompareTag(kTag)) return true;
        engine::Transform* parent = o->transform()->parent();
        o = parent ? parent->sceneObject() : nullptr;
    }
    return false;
}

void Dropdown::HandleTouch() {
    for (const engine::Touch& touch : engine::Input::touches())
        if (touch.phase == engine::TouchPhase::Began && !IsOverDropdown(touch.position)) {
            // One new touch outside is enough, even if another finger rests on the control. The
            // menu is then folded, so the remaining touches no longer matter.
            CollapseMenu();
            return;
        }
}

void Dropdown::HandleMouse() {
    if (engine::Input::GetMouseButtonDown(0) && !IsOverDropdown(engine::Input::mousePosition())) CollapseMenu();
}

engine::Task Dropdown::AnimateDropDown() {
    isAnimatingDropDown = true;
    if (dropdownRectTransform)
        co_await AnimationHelper::AnimateSizeDelta(kAnimationTime, dropdownRectTransform.Get(), dropdownRectTransform->sizeDelta,
                                                   targetSize, &easeInOut_);
    // Lowered only after the size has arrived, or at once when there is no panel; until then
    // OnPointerClick and Update leave the menu alone.
    isAnimatingDropDown = false;
}

engine::Task Dropdown::RotateGear() {
    if (!dropdownIconRectTransform) co_return;
    engine::Transform* icon = dropdownIconRectTransform->transform();
    co_await AnimationHelper::AnimateLocalEulerAngles(kAnimationTime, icon, icon->eulerAngles(), {0, 0, targetRotation},
                                                      &easeInOut_);
}

}  // namespace OstraModules::UI

using OstraModules::UI::Dropdown;
// The two measured sizes and the targets are not listed, since InitializeCr works them out at run
// time.
ENGINE_COMPONENT(Dropdown, engine::Selectable) {
    b.Field("dropdownRectTransform", &Dropdown::dropdownRectTransform)
        .Field("dropdownIconRectTransform", &Dropdown::dropdownIconRectTransform)
        .Field("gridLayoutGroup", &Dropdown::gridLayoutGroup)
        .Field("contentSizeFitter", &Dropdown::contentSizeFitter)
        .Field("contentMaskImage", &Dropdown::contentMaskImage)
        .Field("autoCollapseOnScreenPress", &Dropdown::autoCollapseOnScreenPress)
        .Field("collapseTime", &Dropdown::collapseTime)
        .Field("openVertical", &Dropdown::openVertical)
        .Field("collapsedRotation", &Dropdown::collapsedRotation)
        .Field("openRotation", &Dropdown::openRotation);
}
