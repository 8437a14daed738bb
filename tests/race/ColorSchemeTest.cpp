/*
 * Builds a small scenery in code and checks how ColorSchemeController colours it from the saved
 * level counter. A test fills the controller's fields first and then steps the engine, as the
 * scheme is applied in Start. The results are read from the renderers' shared materials and the
 * global skybox, which must be copies: the authored materials have to keep their colours. With no
 * schemes or no pillars, nothing may change and one log line must say so.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/progression/PersistableState.h"
#include "game/race/ColorSchemeController.h"

using namespace kitrace;
using engine::Color;
using engine::SceneObject;

namespace {

// Puts the shade in a different channel of each colour: 0.2 gives a pillar of (0.2, 0.1, 0.2), a
// horizon of (0.9, 0.2, 0.9) and a bottom of (0.5, 0.5, 0.2). Colours that end up in the wrong
// place therefore do not compare equal.
ColorScheme Scheme(ColorSchemeColor label, float shade) {
    ColorScheme s;
    s.colorSchemeColor = label;
    s.pillarColor = Color(shade, 0.1f, 0.2f, 1);
    s.skyHorizonColor = Color(0.9f, shade, 0.9f, 1);
    s.skyBottomColor = Color(0.5f, 0.5f, shade, 1);
    return s;
}

// Black to white, which no colour from Scheme equals, so a write to an authored material is
// noticed.
std::shared_ptr<engine::Material> Gradient(const char* name) {
    auto m = std::make_shared<engine::Material>(name, "Gradient");
    m->SetColor("_ColorMin", Color(0, 0, 0, 1));
    m->SetColor("_ColorMax", Color(1, 1, 1, 1));
    return m;
}

}  // namespace

class ColorSchemes : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because the scene objects a test creates need a running engine.
        engine = std::make_unique<engine::Engine>();
        state = PersistableState::CreateDefault();
        authoredSky = std::make_shared<engine::Material>("Sky", "Sky");
        authoredSky->SetColor("_SkyColor2", Color(0.1f, 0.1f, 0.1f, 1));
        engine::RenderSettings::skybox = authoredSky;
        // The callback captures this, so it has to be removed in TearDown before the fixture goes
        // away.
        listener = engine::Log::AddListener([this](engine::LogLevel, const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        engine::Log::RemoveListener(listener);
        // The engine goes before the skybox and the saved state are reset, so its objects are
        // destroyed while both are still in place.
        engine.reset();
        engine::RenderSettings::Reset();
        PersistableState::ResetInstance();
    }

    /// The scenery: `pillars` background pillars sharing one authored material, a main pillar and the ground below.
    ColorSchemeController* Scenery(std::vector<ColorScheme> schemes, int pillars = 3) {
        SceneObject* root = SceneObject::Create("Scenery");
        SceneObject* parent = SceneObject::Create("BackgroundPillars");
        parent->transform()->SetParent(root->transform(), false);
        for (int i = 0; i < pillars; ++i) {
            SceneObject* p = SceneObject::Create("Pillar");
            p->transform()->SetParent(parent->transform(), false);
            // The pillars share one material object, which lets a test tell one copy for the whole
            // group from one copy per pillar.
            p->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(authoredPillar);
        }
        SceneObject* main = SceneObject::Create("MainPillar");
        main->transform()->SetParent(root->transform(), false);
        SceneObject* bottom = SceneObject::Create("Bottom");
        bottom->transform()->SetParent(root->transform(), false);
        auto* mainRenderer = main->AddComponent<engine::MeshRenderer>();
        mainRenderer->SetSharedMaterial(authoredMain);
        auto* bottomRenderer = bottom->AddComponent<engine::MeshRenderer>();
        bottomRenderer->SetSharedMaterial(authoredBottom);
        // Added to an active object with its fields still empty; that works because they are read
        // in Start, which runs in the first step and not here.
        auto* c = root->AddComponent<ColorSchemeController>();
        c->colorSchemes = std::move(schemes);
        c->backgroundPillars = parent;
        c->mainPillar = mainRenderer;
        c->bottomBackground = bottomRenderer;
        return c;
    }

    // Reads the renderers from the hierarchy each time, so it shows the materials in use at the
    // moment of the call.
    static std::vector<engine::MeshRenderer*> Pillars(ColorSchemeController* c) {
        return c->backgroundPillars->GetComponentsInChildren<engine::MeshRenderer>(false);
    }

    // The member has the namespace's name. Both work side by side because a name in front of :: is
    // looked up as a namespace or type and never as a variable.
    std::unique_ptr<engine::Engine> engine;
    // The controller reads the level counter from this same record, so a test changes levelIndex
    // here before the step.
    std::shared_ptr<PersistableState> state;
    std::shared_ptr<engine::Material> authoredSky;
    std::shared_ptr<engine::Material> authoredPillar = Gradient("Pillar");
    std::shared_ptr<engine::Material> authoredMain = Gradient("Main");
    std::shared_ptr<engine::Material> authoredBottom = Gradient("Bottom");
    std::vector<std::string> lines;
    int listener = 0;
};

TEST_F(ColorSchemes, TheSavedLevelCounterPicksTheSchemeWrappingRound) {
    // The fourth entry is labelled None but is a full scheme like the others, so picking it
    // differs from finding no scheme.
    const std::vector<ColorScheme> four = {Scheme(ColorSchemeColor::Purple, 0.1f), Scheme(ColorSchemeColor::Yellow, 0.2f),
                                           Scheme(ColorSchemeColor::Blue, 0.3f), Scheme(ColorSchemeColor::None, 0.4f)};
    struct Case {
        int levelIndex;
        ColorSchemeColor expected;
    };
    // With four schemes the index wraps: 4 and 8 give entry 0, and 5 gives entry 1. -1 must give
    // entry 3, which plain % would not do, since -1 % 4 is -1 in C++.
    for (const Case c : {Case{0, ColorSchemeColor::Purple}, Case{4, ColorSchemeColor::Purple}, Case{8, ColorSchemeColor::Purple},
                         Case{5, ColorSchemeColor::Yellow}, Case{3, ColorSchemeColor::None}, Case{-1, ColorSchemeColor::None}}) {
        SCOPED_TRACE(c.levelIndex);
        SceneObject* o = SceneObject::Create("Schemes");
        // Picking a scheme needs just the list, so these controllers get no pillars or renderers.
        auto* controller = o->AddComponent<ColorSchemeController>();
        controller->colorSchemes = four;
        ASSERT_NE(controller->SchemeFor(c.levelIndex), nullptr);
        EXPECT_EQ(controller->SchemeFor(c.levelIndex)->colorSchemeColor, c.expected);
    }

    // 5 wraps to 1, so each colour below is compared with four[1]. Set before the step because
    // Start reads it.
    state->levelIndex = 5;
    ColorSchemeController* c = Scenery(four);
    engine->Step();  // applied in Start
    const auto pillars = Pillars(c);
    const auto shared = pillars[0]->sharedMaterial();
    EXPECT_NE(shared, authoredPillar);
    for (auto* p : pillars) EXPECT_EQ(p->sharedMaterial(), shared) << "one copy for every pillar";
    EXPECT_EQ(shared->GetColor("_ColorMin"), four[1].pillarColor);
    EXPECT_EQ(c->mainPillar->sharedMaterial()->GetColor("_ColorMin"), four[1].pillarColor);
    EXPECT_EQ(c->bottomBackground->sharedMaterial()->GetColor("_ColorMin"), four[1].pillarColor);
    // Both ends of the ground's gradient take the pillar colour, which leaves the ground in one
    // flat colour.
    EXPECT_EQ(c->bottomBackground->sharedMaterial()->GetColor("_ColorMax"), four[1].pillarColor);
    // The global skybox must have become another material object; colouring the authored one in
    // place would fail here and again below.
    EXPECT_NE(engine::RenderSettings::skybox, authoredSky);
    EXPECT_EQ(engine::RenderSettings::skybox->GetColor("_SkyColor2"), four[1].skyHorizonColor);
    EXPECT_EQ(engine::RenderSettings::skybox->GetColor("_SkyColor3"), four[1].skyBottomColor);
    // The authored materials are never written.
    EXPECT_EQ(authoredSky->GetColor("_SkyColor2"), Color(0.1f, 0.1f, 0.1f, 1));
    for (const auto& m : {authoredPillar, authoredMain, authoredBottom}) EXPECT_EQ(m->GetColor("_ColorMin"), Color(0, 0, 0, 1));
}

TEST_F(ColorSchemes, NoSchemesOrNoPillarsLogOnceAndLeaveTheSceneryAsAuthored) {
    struct Case {
        const char* name;
        bool schemes;
        int pillars;
    };
    // Each case lacks just one of the two requirements, so either one alone must stop the whole
    // recolouring, the sky included.
    for (const Case c : {Case{"no schemes", false, 3}, Case{"no pillars", true, 0}}) {
        SCOPED_TRACE(c.name);
        lines.clear();
        std::vector<ColorScheme> schemes;
        if (c.schemes) schemes.push_back(Scheme(ColorSchemeColor::Blue, 0.7f));
        ColorSchemeController* controller = Scenery(schemes, c.pillars);
        // Three steps, so that a message repeated every frame would be counted more than once.
        engine->Step(3);
        int logged = 0;
        for (const auto& l : lines) logged += l.find("ColorSchemeController") != std::string::npos;
        EXPECT_EQ(logged, 1);
        EXPECT_EQ(engine::RenderSettings::skybox, authoredSky);
        EXPECT_EQ(controller->mainPillar->sharedMaterial(), authoredMain);
        EXPECT_EQ(controller->bottomBackground->sharedMaterial(), authoredBottom);
        for (auto* p : Pillars(controller)) EXPECT_EQ(p->sharedMaterial(), authoredPillar);
        // Clears this scenery away before the next case, so its controller and pillars do not mix
        // with the new ones.
        engine::Destroy(controller->sceneObject());
        engine->Step();
    }
}
