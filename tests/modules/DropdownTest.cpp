/*
 * Builds a canvas with a drop-down gear, drives it with simulated taps, and checks the panel's
 * size, the icon's angle and what the collapse callback was told. DropdownScene wires everything
 * while the gear is inactive, wakes it and runs two frames; a test then taps, lets the fold finish
 * with Wait and reads the public fields. The callback's arguments gather in told, so {false, true}
 * means the menu opened once and then folded once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Mask.h"
#include "game/modules/UI/Dropdown.h"
#include "tests/ui/UiTestScene.h"

using engine::Vector2;
using OstraModules::UI::Dropdown;

namespace {

constexpr int kAnimationFrames = 15;  // a little over the 0.2 s fold

/// A gear in the middle of a 1080 x 1920 screen (canvas units are pixels) with a panel of
/// three 100 x 100 options laid out by a grid and sized by a fitter.
struct DropdownScene {
    uitest::UiScene s;
    Dropdown* dropdown = nullptr;
    engine::RectTransform* panel = nullptr;
    std::vector<bool> told;  ///< OnOptionMenuCollapse arguments
    int optionClicks = 0;

    // With withPanel false, panel stays null and the component gets no dropdownRectTransform. The
    // callback below captures this, so a DropdownScene must stay where it was built: a copy would
    // go on writing to the first object's told.
    explicit DropdownScene(bool openVertical, bool withPanel = true) {
        engine::SceneObject* canvas = s.Canvas("Canvas");
        engine::RectTransform* gear = s.Element("Gear", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
        engine::SceneObject* gearObject = gear->sceneObject();
        gearObject->tag = Dropdown::kTag;
        gearObject->AddComponent<engine::Image>();
        gearObject->SetActive(false);  // wired before it wakes, as a template would be
        dropdown = gearObject->AddComponent<Dropdown>();
        dropdown->openVertical = openVertical;
        if (withPanel) {
            panel = s.Element("Panel", gearObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {140, 140});
            engine::SceneObject* p = panel->sceneObject();
            p->AddComponent<engine::Image>();
            p->AddComponent<engine::Mask>();
            auto* grid = p->AddComponent<engine::GridLayoutGroup>();
            grid->cellSize = {100, 100};
            // One column stacks the three options to 100 x 300 and one row lays them out to 300 x
            // 100, so the grid grows along the opening direction.
            grid->constraint = openVertical ? engine::GridLayoutGroup::Constraint::FixedColumnCount
                                            : engine::GridLayoutGroup::Constraint::FixedRowCount;
            grid->constraintCount = 1;
            grid->childAlignment = engine::TextAnchor::UpperCenter;
            // Only the opening axis is fitted. The other keeps the authored 140, hence open sizes
            // of 140 x 300 and 300 x 140.
            auto* fitter = p->AddComponent<engine::ContentSizeFitter>();
            (openVertical ? fitter->verticalFit : fitter->horizontalFit) = engine::ContentSizeFitter::FitMode::PreferredSize;
            for (int i = 0; i < 3; ++i) s.ButtonBox("Option" + std::to_string(i), p, {0, 0}, {100, 100}, &optionClicks);
            dropdown->dropdownRectTransform = panel;
        }
        // The icon turns on its own: the panel must not turn with it.
        dropdown->dropdownIconRectTransform = s.Element("Icon", gearObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
        dropdown->OnOptionMenuCollapse = [this](bool collapsed) { told.push_back(collapsed); };
        gearObject->SetActive(true);
        // The panel has to be measured and folded by the end of these two frames, because the
        // first test reads its sizes straight after construction.
        s.engine.Step();
        s.engine.Step();
    }
    void Wait(int frames) {
        for (int i = 0; i < frames; ++i) s.engine.Step();
    }
    // The gear is anchored at the middle without an offset, so its centre is half of 1080 x 1920.
    static constexpr Vector2 kGear{540, 960};
};

void ExpectSize(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

TEST(Dropdown, MeasuresItsPanelAndFoldsItAcrossTheOpeningDirection) {
    struct Case { bool vertical; Vector2 open, collapsed, pivot, anchor; };
    // Opening downwards, pivot (0.5, 1) on anchor (0.5, 0) hangs the panel's top edge from the
    // gear's bottom edge. Sideways, its left edge sits on the gear's right edge. Folding takes the
    // size to 0 along that axis only.
    for (const Case& c : {Case{true, {140, 300}, {140, 0}, {0.5f, 1}, {0.5f, 0}}, Case{false, {300, 140}, {0, 140}, {0, 0.5f}, {1, 0.5f}}}) {
        SCOPED_TRACE(c.vertical ? "vertical" : "sideways");
        DropdownScene d(c.vertical);
        ExpectSize(d.dropdown->openSize, c.open);
        ExpectSize(d.dropdown->collapsedSize, c.collapsed);
        // Both anchors are the same point, so sizeDelta is the panel's real size and not a
        // difference from its parent's.
        ExpectSize(d.panel->sizeDelta, c.collapsed);
        ExpectSize(d.panel->pivot, c.pivot);
        ExpectSize(d.panel->anchorMin, c.anchor);
        ExpectSize(d.panel->anchorMax, c.anchor);
        EXPECT_TRUE(d.dropdown->optionsMenuCollapsed);
        EXPECT_FALSE(d.dropdown->contentSizeFitter->enabled());  // sized once, then the tween owns the size
        EXPECT_EQ(d.dropdown->gridLayoutGroup->constraintCount, 1);
        EXPECT_NEAR(d.dropdown->dropdownIconRectTransform->transform()->localEulerAngles().z, 90, 1e-3f);

        d.s.Tap(DropdownScene::kGear);
        // The unfold has to be over before the second tap, since taps on a moving gear are
        // ignored.
        d.Wait(kAnimationFrames);
        EXPECT_FALSE(d.dropdown->optionsMenuCollapsed);
        ExpectSize(d.panel->sizeDelta, c.open);
        EXPECT_NEAR(d.dropdown->dropdownIconRectTransform->transform()->localEulerAngles().z, 45, 1e-3f);
        d.s.Tap(DropdownScene::kGear);
        d.Wait(kAnimationFrames);
        ExpectSize(d.panel->sizeDelta, c.collapsed);
        EXPECT_EQ(d.told, (std::vector<bool>{false, true}));
    }
}

TEST(Dropdown, IgnoresTapsOnTheGearWhileItMoves) {
    DropdownScene d(true);
    d.s.Tap(DropdownScene::kGear);
    // Without a fold in progress the second tap would prove nothing, so the test stops here.
    ASSERT_TRUE(d.dropdown->isAnimatingDropDown);
    d.s.Tap(DropdownScene::kGear);  // still unfolding: ignored
    d.Wait(kAnimationFrames);
    EXPECT_FALSE(d.dropdown->optionsMenuCollapsed);
    EXPECT_FALSE(d.dropdown->isAnimatingDropDown);
    ExpectSize(d.panel->sizeDelta, {140, 300});
    // A second tap that counted would have added true here.
    EXPECT_EQ(d.told, (std::vector<bool>{false}));
}

TEST(Dropdown, StaysOpenForATouchOnAnOptionAndFoldsForOneElsewhere) {
    DropdownScene d(true);
    d.s.Tap(DropdownScene::kGear);
    d.Wait(kAnimationFrames);
    // The gear is 120 high around y = 960, so its bottom edge is at 900. The first option fills
    // 800 to 900 below it, with its centre at 850.
    d.s.Tap({540, 850});  // the first option, under the gear
    d.Wait(kAnimationFrames);
    EXPECT_EQ(d.optionClicks, 1);
    EXPECT_FALSE(d.dropdown->optionsMenuCollapsed);
    // A folded panel's options are masked away: the same point is now empty screen.
    d.s.Tap({100, 100});
    d.Wait(kAnimationFrames);
    EXPECT_TRUE(d.dropdown->optionsMenuCollapsed);
    ExpectSize(d.panel->sizeDelta, {140, 0});
    d.s.Tap({540, 850});
    // The count is still 1 from the tap made while the menu was open.
    EXPECT_EQ(d.optionClicks, 1);
    EXPECT_EQ(d.told, (std::vector<bool>{false, true}));
}

TEST(Dropdown, KeepsOpenWhenTheScreenTouchRuleIsOff) {
    DropdownScene d(true);
    d.dropdown->autoCollapseOnScreenPress = false;
    d.s.Tap(DropdownScene::kGear);
    d.Wait(kAnimationFrames);
    d.s.Tap({100, 100});
    EXPECT_FALSE(d.dropdown->optionsMenuCollapsed);
    // No frame runs between these calls and the check, so the callback must fire inside
    // CollapseMenu and not when the fold ends.
    d.dropdown->CollapseMenu();
    d.dropdown->CollapseMenu();  // already folded: told once
    EXPECT_EQ(d.told, (std::vector<bool>{false, true}));
}

TEST(Dropdown, WithoutAPanelSaysSoAndStillTakesTaps) {
    std::vector<std::string> errors;
    // Listens before the scene is built, so that an error logged while the gear wakes is caught
    // too.
    const auto id = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level >= engine::LogLevel::Error) errors.push_back(line);
    });
    {
        DropdownScene d(true, false);
        d.s.Tap(DropdownScene::kGear);
        d.Wait(kAnimationFrames);
        d.s.Tap(DropdownScene::kGear);
        d.Wait(kAnimationFrames);
        EXPECT_EQ(d.told, (std::vector<bool>{false, true}));
    }
    // The listener holds a reference to errors, so it goes before the ASSERT below, which may
    // leave the test early.
    engine::Log::RemoveListener(id);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Dropdown on \"Gear\": no dropdownRectTransform"), std::string::npos) << errors[0];
}
