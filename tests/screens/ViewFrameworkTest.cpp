/*
 * Opens and closes screens through UIViewController, with the asset root pointed at test fixtures,
 * and checks their opacity, input, lifetime and load event. The fixture sets the root, builds a
 * scene, creates the controller and collects error lines; each test then calls ShowView and steps
 * or taps. TestPanelView counts clicks, which shows whether a tap got through. Closed screens are
 * followed through a Ref, because the raw pointer must not be used once the object is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "game/screens/DummyView.h"
#include "game/screens/UIViewController.h"
#include "tests/ui/UiTestScene.h"

using namespace engine;
using OstraModules::UI::UIView;
using OstraModules::UI::UIViewController;

/// A screen with code: counts its button's clicks.
class TestPanelView : public UIView {
public:
    Ref<Button> okButton;
    int clicks = 0;
    // The base Awake has to be called by hand, since this override replaces it. The listener is
    // added only if the button reference was filled.
    void Awake() override {
        UIView::Awake();
        if (okButton) okButton->onClick.AddListener([this] { ++clicks; });
    }
};
// Registers okButton by name. No code here assigns the field, so the counter depends on it being
// filled when the template is copied.
ENGINE_COMPONENT(TestPanelView, UIView) { b.Field("okButton", &TestPanelView::okButton); }

/// A view class with no template in the settings.
class TestMissingView : public UIView {};
// Registered like any other view, so that the missing template is the only reason ShowView can
// fail for it.
ENGINE_COMPONENT(TestMissingView, UIView) {}

namespace {

class ViewFramework : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Assets::Root();
        // Must come before the controller is created, so that it finds the fixtures' view settings
        // and not the game's.
        Assets::SetRoot(KITRACE_SOURCE_DIR "/tests/screens/fixtures");
        scene_ = std::make_unique<uitest::UiScene>();
        controller_ = UIViewController::Create();
        logId_ = Log::AddListener([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors_.push_back(line);
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it must be gone before the fixture is. The scene
        // is then destroyed while the fixture root is still set, and the old root comes back last.
        Log::RemoveListener(logId_);
        scene_.reset();
        Assets::SetRoot(saved_);
    }
    Engine& engine() { return scene_->engine; }
    uitest::UiScene& scene() { return *scene_; }

    std::filesystem::path saved_;
    std::unique_ptr<uitest::UiScene> scene_;
    UIViewController* controller_ = nullptr;
    std::vector<std::string> errors_;
    int logId_ = 0;
};

}  // namespace

TEST_F(ViewFramework, TheControllerMapsEachTemplateToItsViewClass) {
    EXPECT_EQ(UIViewController::Instance.Get(), controller_);
    EXPECT_TRUE(controller_->sceneObject()->dontDestroyOnLoad());
    EXPECT_EQ(controller_->sceneObject()->name, "UIViewController");
    EXPECT_EQ(controller_->uiViewTemplates.size(), 2u);  // the empty entry is skipped
    EXPECT_TRUE(controller_->uiViewTemplates.contains(typeid(TestPanelView)));
    EXPECT_TRUE(controller_->uiViewTemplates.contains(typeid(OstraModules::UI::DummyView)));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ViewFramework, AnimatedOpeningFadesFromZeroToExactlyOne) {
    auto* view = controller_->ShowView<TestPanelView>(true, 0.5f);
    ASSERT_NE(view, nullptr);
    CanvasGroup* g = view->canvasGroup;
    // The fade's first step already ran: one frame of 0.5 s.
    EXPECT_NEAR(g->alpha, 1.0f / 30.0f, 1e-5f);
    EXPECT_TRUE(g->interactable);
    EXPECT_TRUE(g->blocksRaycasts);
    float previous = g->alpha;
    // At 1/30 a frame the alpha is 1/30 after ShowView and 29/30 after these 28 steps, so it must
    // still be below 1 on the last of them.
    for (int frame = 1; frame < 29; ++frame) {
        engine().Step();
        EXPECT_GT(g->alpha, previous) << "frame " << frame;
        EXPECT_LT(g->alpha, 1.0f) << "frame " << frame;
        previous = g->alpha;
    }
    engine().Step(2);  // 0.5 s have passed
    EXPECT_EQ(g->alpha, 1.0f);
    // Further frames must neither overshoot nor restart the fade.
    engine().Step(3);
    EXPECT_EQ(g->alpha, 1.0f);
}

TEST_F(ViewFramework, ShownAtOnceItKeepsTheTemplatesOpacityAndInput) {
    auto* view = controller_->ShowView<OstraModules::UI::DummyView>(false, 0.5f);
    ASSERT_NE(view, nullptr);
    // Forty frames is longer than a 0.5 s fade, so one started by mistake would have moved the
    // alpha away from the template's 0.4.
    engine().Step(40);
    EXPECT_FLOAT_EQ(view->canvasGroup->alpha, 0.4f);
    EXPECT_FALSE(view->canvasGroup->interactable);
    EXPECT_TRUE(view->canvasGroup->blocksRaycasts);
}

TEST_F(ViewFramework, ClosingStopsInputAtOnceAndDestroysTheScreen) {
    auto* view = controller_->ShowView<TestPanelView>(false, 0.5f);
    ASSERT_NE(view, nullptr);
    engine().Step();
    scene().Tap({540, 960});
    EXPECT_EQ(view->clicks, 1);
    // Becomes false when the object is destroyed, which the raw pointer cannot show.
    Ref<TestPanelView> ref(view);
    view->closeView(0);
    // No frame has run since closeView, so the view can still be read here; it is destroyed during
    // the tap that follows.
    EXPECT_FALSE(view->canvasGroup->interactable);
    EXPECT_FALSE(view->canvasGroup->blocksRaycasts);
    EXPECT_EQ(view->canvasGroup->alpha, 0.0f);  // no visible fade
    scene().Tap({540, 960});
    EXPECT_FALSE(ref);
}

TEST_F(ViewFramework, AScreenFadingOutTakesNoInput) {
    auto* view = controller_->ShowView<TestPanelView>(false, 0.5f);
    engine().Step();
    view->closeView(0.5f);
    Ref<TestPanelView> ref(view);
    scene().Tap({540, 960});
    ASSERT_TRUE(ref);  // still fading
    EXPECT_EQ(view->clicks, 0);
    EXPECT_GT(view->canvasGroup->alpha, 0.0f);
    // The 0.5 s fade plus a margin, after which the screen must be gone.
    engine().StepSeconds(0.6);
    EXPECT_FALSE(ref);
}

TEST_F(ViewFramework, TwoOpeningsAreIndependentCopies) {
    auto* a = controller_->ShowView<TestPanelView>(false, 0.5f);
    auto* b = controller_->ShowView<TestPanelView>(true, 0.5f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->sceneObject(), b->sceneObject());
    EXPECT_NE(a->okButton.Get(), b->okButton.Get());
    // The second copy is only a frame or two into its fade here, yet it takes the tap: input is on
    // from the start of an opening.
    engine().Step();
    // The later copy is on top and takes the tap.
    scene().Tap({540, 960});
    EXPECT_EQ(a->clicks, 0);
    EXPECT_EQ(b->clicks, 1);
    Ref<TestPanelView> refA(a), refB(b);
    a->closeView(0);
    engine().Step(2);
    EXPECT_FALSE(refA);
    ASSERT_TRUE(refB);
    EXPECT_TRUE(b->canvasGroup->interactable);
}

TEST_F(ViewFramework, AViewWithoutATemplateLogsAndReturnsNone) {
    // Compared again after the failed call, to show that no half-built screen is left in the
    // scene.
    const std::size_t before = engine().ObjectCount();
    int loads = 0;
    controller_->OnViewLoad.AddListener([&](UIView*) { ++loads; });
    EXPECT_EQ(controller_->ShowView<TestMissingView>(true, 0.5f), nullptr);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], "View doesn't exist in UIViewSettings list of available views!");
    EXPECT_EQ(engine().ObjectCount(), before);
    EXPECT_EQ(loads, 0);
}

TEST_F(ViewFramework, OnViewLoadIsRaisedOncePerOpeningAfterTheFadeStarted) {
    std::vector<UIView*> loaded;
    std::vector<float> alphaAtLoad;
    controller_->OnViewLoad.AddListener([&](UIView* v) {
        loaded.push_back(v);
        // Sampled inside the event, because the value read later would not tell whether the fade
        // had started by then: 1/30 means its first step had run, and 0.4 is the template's own
        // opacity.
        alphaAtLoad.push_back(v->canvasGroup->alpha);
    });
    auto* a = controller_->ShowView<TestPanelView>(true, 0.5f);
    auto* b = controller_->ShowView<OstraModules::UI::DummyView>(false, 0.5f);
    // Gives a wrongly repeated event time to show up before the count is checked.
    engine().Step(5);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0], a);
    EXPECT_EQ(loaded[1], b);
    EXPECT_NEAR(alphaAtLoad[0], 1.0f / 30.0f, 1e-5f);
    EXPECT_FLOAT_EQ(alphaAtLoad[1], 0.4f);
}
