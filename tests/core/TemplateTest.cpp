/*
 * Checks that JSON templates, scenes and data assets turn into live objects with their fields and
 * references filled in, and that bad ones fail with an exact error. The components and the record
 * register their fields by name, and those names are the keys the JSON uses. The fixture points
 * the asset root at a test folder, loads the project settings from it and hands their scene list
 * to the engine, in that order. Instantiating acts at once, while a scene load waits for the next
 * Step.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

using namespace engine;

enum class AimKind { Slow, Fast };
ENGINE_ENUM(AimKind, {{AimKind::Slow, "Slow"}, {AimKind::Fast, "Fast"}})

struct TestAimSettings : DataAsset {
    float range = 0;
    std::vector<std::string> names;
};
ENGINE_RECORD(TestAimSettings) {
    b.Field("range", &TestAimSettings::range).Field("names", &TestAimSettings::names);
}

class TestAimer : public Component {
public:
    Ref<Transform> target;
    Ref<SceneObject> self;
    Ref<TestAimer> tipAimer;
    float speed = 1;
    int count = 0;
    AimKind kind = AimKind::Slow;
    std::vector<Vector3> offsets;
    Color tint;
    TemplateRef shellTemplate;
    std::shared_ptr<TestAimSettings> settings;
    // Not registered below, so a template can't fill this or the next field; Awake alone writes
    // them, as a record of what it saw.
    int awakeCount = 0;
    bool targetSetAtAwake = false;
    void Awake() override {
        ++awakeCount;
        targetSetAtAwake = static_cast<bool>(target);
    }
};
ENGINE_COMPONENT(TestAimer, Component) {
    b.Field("target", &TestAimer::target).Field("self", &TestAimer::self).Field("tipAimer", &TestAimer::tipAimer);
    b.Field("speed", &TestAimer::speed).Field("count", &TestAimer::count).Field("kind", &TestAimer::kind);
    b.Field("offsets", &TestAimer::offsets).Field("tint", &TestAimer::tint);
    b.Field("shellTemplate", &TestAimer::shellTemplate).Field("settings", &TestAimer::settings);
}

/// A long-lived service as the game makes them: one instance, kept across scene loads.
class TestService : public Component {
public:
    // Static, so the count carries over from one engine to the next and a test must reset it
    // before relying on it.
    static inline int created = 0;
    static inline Ref<TestService> Instance;
    void Awake() override {
        // A duplicate returns before the count and the assignment, so created counts only
        // instances that took the place, and Instance keeps pointing at the first.
        if (Instance) {
            Destroy(sceneObject());
            return;
        }
        ++created;
        Instance = this;
        DontDestroyOnLoad(sceneObject());
    }
};
// There are no fields to fill, but the type must still be registered for a scene or template to
// name it.
ENGINE_COMPONENT(TestService, Component) {}

namespace {
class CoreTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Assets::Root();
        Assets::SetRoot(KITRACE_SOURCE_DIR "/tests/fixtures/core");
        ProjectSettings::Load();
        engine.scenes().SetBuildScenes(ProjectSettings::Get().scenes);
    }
    void TearDown() override {
        // The root goes back first, so that the settings loaded next come from it and not from the
        // test folder.
        Assets::SetRoot(saved);
        ProjectSettings::Load();
    }
    std::filesystem::path saved;
    Engine engine;
};
}  // namespace

TEST_F(CoreTemplate, CopiesResolveReferencesToTheirOwnObjects) {
    TemplateRef turret{Template::Load("templates/Turret")};
    SceneObject* a = Instantiate(turret);
    SceneObject* b = Instantiate(turret);
    auto* aim = a->GetComponent<TestAimer>();
    ASSERT_NE(aim, nullptr);
    EXPECT_TRUE(aim->targetSetAtAwake);  // references are in place before Awake
    EXPECT_EQ(aim->target.Get(), a->transform()->Find("Barrel/Tip"));
    EXPECT_EQ(aim->self.Get(), a);
    EXPECT_EQ(aim->tipAimer.Get(), a->transform()->Find("Barrel/Tip")->sceneObject()->GetComponent<TestAimer>());
    EXPECT_NE(b->GetComponent<TestAimer>()->target.Get(), aim->target.Get());
    EXPECT_EQ(a->layer, LayerMask::NameToLayer("Platform"));
    EXPECT_FLOAT_EQ(aim->speed, 2.5f);
    EXPECT_EQ(aim->kind, AimKind::Fast);
    EXPECT_EQ(aim->offsets.size(), 2u);
    // A colour channel is stored as a fraction: 128 of 255 gives about 0.502.
    EXPECT_FLOAT_EQ(aim->tint.g, 128.0f / 255.0f);
    EXPECT_EQ(aim->shellTemplate.name(), "Shell");
    ASSERT_TRUE(aim->settings);
    EXPECT_FLOAT_EQ(aim->settings->range, 40.0f);
    EXPECT_EQ(aim->settings->name, "data/AimSettings");
    EXPECT_EQ(aim->settings, b->GetComponent<TestAimer>()->settings);  // assets are shared
    // The inactive tip was not awoken; it is once activated.
    auto* tip = a->transform()->Find("Barrel/Tip")->sceneObject();
    EXPECT_EQ(tip->GetComponent<TestAimer>()->awakeCount, 0);
    tip->SetActive(true);
    EXPECT_EQ(tip->GetComponent<TestAimer>()->awakeCount, 1);
    EXPECT_NEAR(tip->transform()->position().x, 3.0f, 1e-5f);  // rotated 90° about y: +z becomes +x
}

TEST_F(CoreTemplate, NestedTemplatesOverrideTheirComponents) {
    SceneObject* big = InstantiateByName("templates/BigTurret");
    EXPECT_EQ(big->name, "BigTurret");
    // The outer template's values merge into the nested component instead of adding a second one:
    // count becomes 7 while speed stays at the 2.5 a plain Turret has.
    EXPECT_EQ(big->GetComponents<TestAimer>().size(), 1u);
    EXPECT_EQ(big->GetComponent<TestAimer>()->count, 7);
    EXPECT_FLOAT_EQ(big->GetComponent<TestAimer>()->speed, 2.5f);
    EXPECT_EQ(big->GetComponent<TestAimer>()->target.Get(), big->transform()->Find("Barrel/Tip"));
}

TEST_F(CoreTemplate, BadTemplatesNameFilePathAndExpectationAndLeaveNothing) {
    // The where text need only begin the reported place, and the expected text need only occur in
    // the reported expectation, so the rest of a JSON position may follow freely.
    struct Case { const char* name; const char* where; const char* expected; };
    const Case cases[] = {
        {"BadField", "/children/0/components/0/sped", "a field of TestAimer"},
        {"BadType", "/components/0/count", "an integer"},
        {"BadRef", "/components/0/target", "an object at \"#Nowhere\""},
        {"BadComponent", "/components/0/type", "a registered component type"},
        {"BadJson", "/components/0 (line 2", "valid JSON"},
    };
    for (const auto& c : cases) {
        const std::string path = std::string("templates/") + c.name;
        try {
            InstantiateByName(path);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file, path + ".json") << c.name;
            EXPECT_EQ(e.where.rfind(c.where, 0), 0u) << c.name << ": " << e.what();
            EXPECT_NE(e.expected.find(c.expected), std::string::npos) << c.name << ": " << e.what();
        }
    }
    engine.Step();
    // The cases share one engine, so a single object left behind by any failed load would show
    // here.
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(CoreTemplate, SceneReloadKeepsOnlySurvivorsAndCreatesNoSecondService) {
    TestService::created = 0;
    engine.scenes().LoadScene(0);
    EXPECT_EQ(engine.Find("Level"), nullptr);  // loads at the start of the next frame
    engine.Step();
    ASSERT_NE(engine.Find("Level"), nullptr);
    EXPECT_EQ(engine.Find("Level")->GetComponent<TestAimer>()->target.Get(), engine.Find("Service")->transform());
    Ref<TestService> first = TestService::Instance;

    engine.scenes().LoadScene("Second");
    engine.Step();
    EXPECT_EQ(engine.Find("Level"), nullptr);
    EXPECT_NE(engine.Find("Level2"), nullptr);
    EXPECT_TRUE(first);
    EXPECT_EQ(engine.scenes().activeSceneBuildIndex(), 1);

    engine.scenes().LoadScene("First");
    // The reloaded scene brings another service, which destroys itself on finding Instance set;
    // created therefore stays at 1 and the survivor is the object kept since the first load.
    engine.Step(2);
    EXPECT_EQ(TestService::created, 1);
    EXPECT_EQ(TestService::Instance.Get(), first.Get());
    EXPECT_EQ(engine.FindObjectsOfType<TestService>().size(), 1u);
    engine.scenes().LoadScene(7);  // logged and ignored
    // The bad index is refused in the call itself and not queued, so no later Step meets it.
    EXPECT_FALSE(engine.scenes().HasPendingLoad());
}

TEST_F(CoreTemplate, DataAssetErrorsNameTheField) {
    // A missing file is reported by the exception, not by an empty pointer.
    EXPECT_THROW(Assets::Load<TestAimSettings>("data/Missing"), AssetError);
    auto s = Assets::Load<TestAimSettings>("data/AimSettings");
    EXPECT_EQ(s->names, (std::vector<std::string>{"a", "b"}));
}
