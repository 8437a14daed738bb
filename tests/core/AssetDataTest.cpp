// Bad data in JSON assets: every error names the file and the JSON pointer inside it, numbers stay
// inside their fields' ranges, and no reference reaches outside the assets folder.
#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Template.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A data asset with a single ranged number, enough to be referenced correctly, under the wrong
// type, or with a value such as 11 that breaks its range.
struct ProbeSettings : DataAsset {
    float level = 0;
};

// Carries one field for each kind of check: ranged numbers, a list of vectors, a list of limited
// length, and references to a template and to a data asset.
class DataProbe : public Component {
public:
    float speed = 1;
    int count = 1;
    std::vector<Vector3> offsets;
    // Starts with one entry so that the default itself satisfies the count of 1 to 3.
    std::vector<int> marks{1};
    TemplateRef partTemplate;
    std::shared_ptr<ProbeSettings> settings;
};

}  // namespace

ENGINE_RECORD(ProbeSettings) { b.Field("level", &ProbeSettings::level).Range(0, 10); }
ENGINE_COMPONENT(DataProbe, Component) {
    b.Field("speed", &DataProbe::speed).Range(0, 100).Field("count", &DataProbe::count).Range(1, 8);
    // A range on a list of vectors bounds each component, so [[0, 0, 0], [0, 11, 0]] fails at
    // /offsets/1/1. Count bounds the number of entries, not their values.
    b.Field("offsets", &DataProbe::offsets).Range(-10, 10).Field("marks", &DataProbe::marks).Count(1, 3);
    b.Field("partTemplate", &DataProbe::partTemplate).Field("settings", &DataProbe::settings);
}

namespace {

/// A fresh assets folder per test with a folder beside it that no reference may reach.
class CoreAssetData : public ::testing::Test {
protected:
    // The old root is saved before anything changes, and the files are written before SetRoot and
    // Load, because Load reads project.json from the root in force.
    void SetUp() override {
        saved = Assets::Root();
        // A folder per test: loaded templates are cached by assets folder and name.
        base = fs::temp_directory_path() / ("kitrace-assetdata-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would make create_symlink fail on
        // links that already exist.
        fs::remove_all(base);
        fs::create_directories(base / "assets" / "templates");
        fs::create_directories(base / "assets" / "data");
        fs::create_directories(base / "outside");
        Write("outside/Secret.json", R"({"name": "Secret"})");
        Write("outside/Settings.json", R"({"type": "ProbeSettings", "level": 1})");
        Write("assets/project.json", R"({"scenes": [], "layers": ["Default"]})");
        Write("assets/templates/Part.json", R"({"name": "Part"})");
        Write("assets/data/Settings.json", R"({"type": "ProbeSettings", "level": 2})");
        Assets::SetRoot(base / "assets");
        ProjectSettings::Load();
    }
    // The root goes back before the settings are loaded again, so that they come from the original
    // project file; the folder is deleted once nothing points at it.
    void TearDown() override {
        Assets::SetRoot(saved);
        ProjectSettings::Load();
        fs::remove_all(base);
    }
    // Replaces the content of an existing file. The folder must already exist, since ofstream
    // creates none. The temporary stream closes at the end of the statement, so the text is on
    // disk before the next read.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(base / relative, std::ios::binary) << text;
    }
    /// Builds a new template (templates are cached by name) with one DataProbe of these fields and
    /// these node members, and returns the error it stops with, or nothing when it loads.
    std::optional<AssetError> Probe(const std::string& fields, const std::string& node = "") {
        // The counter restarts with each test's new fixture, so names repeat between tests; the
        // folder per test keeps the cached templates apart.
        probeFile = "templates/Probe" + std::to_string(++probes);
        // The node text goes in front of "components" and so must end with a comma, while the
        // comma before the fields is added here and they must not end with one.
        Write("assets/" + probeFile + ".json",
              R"({"name": "Probe", )" + node + R"("components": [{"type": "DataProbe")" + (fields.empty() ? "" : ", " + fields) + "}]}");
        try {
            // An AssetError from either the load or the validation counts as the template being
            // refused. Any other exception escapes and fails the test.
            ValidateTemplate(*Template::Load(probeFile));
        } catch (const AssetError& e) {
            return e;
        }
        return std::nullopt;
    }
    // Names the file of the latest Probe call as errors report it: relative to the assets folder
    // and with the extension that Template::Load is not given.
    std::string ProbeJson() const { return probeFile + ".json"; }

    fs::path saved, base;
    int probes = 0;
    std::string probeFile;
    // As a fixture member it is built before SetUp and destroyed after TearDown, so it exists for
    // the whole of each test.
    Engine engine;
};

// The text is a whole document in the parser test and a fragment for Probe in the others. Only the
// parser test treats the pointer as a prefix; the others compare it in full.
struct Case {
    const char* label;
    const char* text;
    const char* where;     ///< prefix of the JSON pointer
    const char* expected;  ///< part of what was expected
};

}  // namespace

// Whatever is wrong with the text, the parser's error is one AssetError naming the file and where.
TEST_F(CoreAssetData, EveryJsonErrorNamesFileAndPointer) {
    // Kept in a named string because the case below stores only a pointer to its characters.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const Case cases[] = {
        {"double overflow", R"({"objects": [{"name": "a"}, {"position": [0, 1e400, 0]}]})", "/objects/1/position/1", "number overflow"},
        {"overflow as a member", R"({"a": {"b": -1e999}})", "/a/b", "number overflow"},
        {"syntax", "{\"a\": [1,\n  }", "/a/1 (line 2", "valid JSON"},
        {"member twice", R"({"speed": 1, "speed": 2})", "/speed", "\"speed\" is given twice"},
        {"nesting", deep.c_str(), "/0/0/0/0", "nesting at most 128 deep"},
    };
    for (const Case& c : cases) {
        try {
            Assets::ParseJson(c.text, "templates/Bad.json");
            ADD_FAILURE() << c.label << " parsed";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file, "templates/Bad.json") << c.label;
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            // The text may go on with a line number or, for the nested lists, with deeper levels.
            EXPECT_EQ(e.where.rfind(c.where, 0), 0u) << c.label << ": " << e.what();
            EXPECT_NE(e.expected.find(c.expected), std::string::npos) << c.label << ": " << e.what();
        } catch (const std::exception& e) {
            // Reached only by exceptions the handler above did not take, such as one of the
            // parser's own passing through unconverted.
            ADD_FAILURE() << c.label << " threw something that names no file: " << e.what();
        }
    }
    // Exponents as such are accepted: 2.5e3 reads as 2500.
    EXPECT_EQ(Assets::ParseJson(R"({"a": [1, 2.5e3]})", "ok.json")["a"][1].get<double>(), 2500.0);
}

// Numbers a field's type cannot hold and numbers outside a field's range stop the load at that number.
TEST_F(CoreAssetData, NumbersOutsideWhatAFieldHoldsAreErrorsAtTheirPath) {
    // 1e39 fits a double but not a float, whose limit is about 3.4e38. 18446744073709551615 is
    // 2^64 - 1, which cut to 32 bits would be -1. That is outside 1 to 8 as well, but the expected
    // message is the one about width, so the width has to be checked before the range.
    const Case cases[] = {
        {"float overflow", R"("speed": 1e39)", "/components/0/speed", "a number a float can hold"},
        {"integer wrapping to -1", R"("count": 18446744073709551615)", "/components/0/count", "fits 32 bits"},
        {"above the range", R"("speed": 100.5)", "/components/0/speed", "a number from 0 to 100"},
        {"below the range", R"("count": 0)", "/components/0/count", "a number from 1 to 8"},
        {"one vector component", R"("offsets": [[0, 0, 0], [0, 11, 0]])", "/components/0/offsets/1/1", "a number from -10 to 10"},
        {"too few entries", R"("marks": [])", "/components/0/marks", "a list of 1 to 3 entries"},
        {"too many entries", R"("marks": [1, 2, 3, 4])", "/components/0/marks", "a list of 1 to 3 entries"},
    };
    for (const Case& c : cases) {
        const auto e = Probe(c.text);
        // An assertion rather than an expectation, because the lines below dereference the error.
        ASSERT_TRUE(e) << c.label << " loaded";
        EXPECT_EQ(e->file, ProbeJson()) << c.label;
        EXPECT_EQ(e->where, c.where) << c.label << ": " << e->what();
        EXPECT_NE(e->expected.find(c.expected), std::string::npos) << c.label << ": " << e->what();
    }
    // Both ends of every range are allowed: 100, 8, -10 and 10 load, and so does a list of exactly
    // three marks.
    EXPECT_FALSE(Probe(R"("speed": 100, "count": 8, "offsets": [[-10, 10, 0]], "marks": [1, 2, 3])"));
}

TEST_F(CoreAssetData, NodeMembersStayInsideSaneBounds) {
    // 4294967296 is 2^32, whose low 32 bits are all zero, so a narrowing conversion would quietly
    // accept it as layer 0.
    const Case cases[] = {
        {"position", R"("position": [0, 20000, 0], )", "/position/1", "a number from -10000 to 10000"},
        {"scale", R"("scale": [1, 1, -5000], )", "/scale/2", "a number from -1000 to 1000"},
        {"rotation", R"("rotation": [0, 1000, 0], )", "/rotation/1", "a number from -720 to 720"},
        {"layer wrapping to 0", R"("layer": 4294967296, )", "/layer", "a number 0..31"},
    };
    for (const Case& c : cases) {
        const auto e = Probe("", c.text);
        ASSERT_TRUE(e) << c.label << " loaded";
        // These members belong to the template's root node, so their pointers start at the top of
        // the file and not under /components.
        EXPECT_EQ(e->where, c.where) << c.label << ": " << e->what();
        EXPECT_NE(e->expected.find(c.expected), std::string::npos) << c.label << ": " << e->what();
    }
    // Angles may go past a full turn: 414 is 360 + 54 and still within 720.
    EXPECT_FALSE(Probe("", R"("position": [0, 48, -14.5], "scale": [90, 1, 0.02], "rotation": [0, 414, 0], )"));
}

TEST_F(CoreAssetData, AReferenceToTheWrongKindOfAssetSaysWhatItIs) {
    Write("assets/data/Other.json", R"({"type": "TestSomethingElse", "level": 1})");
    // The error is reported at the field that holds the reference, in the file that holds it. When
    // the referenced asset is itself at fault, its own file and pointer appear inside the expected
    // text, as in the last case, where level 11 exceeds 10.
    const Case cases[] = {
        {"template for a data asset", R"("settings": "@templates/Part")", "/components/0/settings", "a ProbeSettings data asset"},
        {"data asset of another type", R"("settings": "@data/Other")", "/components/0/settings", "\"ProbeSettings\""},
        {"data asset for a template", R"("partTemplate": "@data/Settings")", "/components/0/partTemplate",
         "a template (data/Settings.json is not one: it is a ProbeSettings data asset)"},
        {"material for a template", R"("partTemplate": "@materials/Ground")", "/components/0/partTemplate",
         "a template (materials/Ground.json is not one: it has \"colors\""},
        {"value out of range inside", R"("settings": "@data/Bad")", "/components/0/settings", "data/Bad.json: at /level"},
    };
    // The table above holds only text, so the files it refers to need to exist only when the loop
    // starts.
    Write("assets/data/Bad.json", R"({"type": "ProbeSettings", "level": 11})");
    fs::create_directories(base / "assets" / "materials");
    Write("assets/materials/Ground.json", R"({"shader": "Lit", "colors": {"_Color": [1, 1, 1]}})");
    for (const Case& c : cases) {
        // Makes each case read its assets from disk again instead of meeting one that an earlier
        // case loaded.
        Assets::ClearCache();
        const auto e = Probe(c.text);
        ASSERT_TRUE(e) << c.label << " loaded";
        EXPECT_EQ(e->file, ProbeJson()) << c.label;
        EXPECT_EQ(e->where, c.where) << c.label << ": " << e->what();
        EXPECT_NE(e->expected.find(c.expected), std::string::npos) << c.label << ": " << e->what();
    }
    // The same two fields accept references of the right kind, so the refusals above come from
    // what was referenced and not from the fields.
    EXPECT_FALSE(Probe(R"("settings": "@data/Settings", "partTemplate": "@templates/Part")"));
}

// References come from data: none may read a file outside the assets folder, by any spelling.
TEST_F(CoreAssetData, ReferencesResolveOnlyInsideTheAssetsFolder) {
    // Both links have names that lie inside the assets folder, so only following them shows that
    // they lead out: one is a file, the other a folder on the way to a file.
    fs::create_symlink(base / "outside" / "Secret.json", base / "assets" / "templates" / "Link.json");
    fs::create_symlink(base / "outside", base / "assets" / "data" / "linked");
    const std::string outside = (base / "outside").string();
    // SetUp puts real, well-formed JSON at the targets in the outside folder, so those cases
    // cannot pass merely because a file is absent or malformed.
    const std::pair<const char*, std::string> cases[] = {
        {"absolute", R"("partTemplate": "@/etc/passwd")"},
        {"absolute to a real template", R"("partTemplate": "@)" + outside + R"(/Secret")"},
        {"parent", R"("partTemplate": "@../outside/Secret")"},
        {"parent inside the path", R"("partTemplate": "@templates/../../outside/Secret")"},
        {"link to a file outside", R"("partTemplate": "@templates/Link")"},
        {"asset through a linked folder", R"("settings": "@data/linked/Settings")"},
        {"asset by parent", R"("settings": "@../outside/Settings")"},
    };
    for (const auto& [label, fields] : cases) {
        const auto e = Probe(fields);
        ASSERT_TRUE(e) << label << " loaded";
        EXPECT_EQ(e->file, ProbeJson()) << label;
        // Only the start of the pointer is compared, because some cases use partTemplate and
        // others settings.
        EXPECT_EQ(e->where.rfind("/components/0/", 0), 0u) << label << ": " << e->what();
        EXPECT_NE(e->expected.find("inside the assets folder"), std::string::npos) << label << ": " << e->what();
    }
    // Lookups by name from code take the same rule.
    for (const std::string& name : {std::string("../outside/Secret"), std::string("templates/Link"), outside + "/Secret",
                                    std::string("templates/../../outside/Secret")}) {
        // Exists answers false for such a path instead of throwing, while loading or reading it
        // throws. The files are there on disk, so the answer reflects where they are.
        EXPECT_FALSE(Assets::Exists(name + ".json")) << name;
        EXPECT_THROW(Template::Load(name), AssetError) << name;
        EXPECT_THROW(Assets::ReadText(name + ".json"), AssetError) << name;
    }
    EXPECT_THROW(Assets::Load<ProbeSettings>("data/linked/Settings"), AssetError);
    EXPECT_TRUE(Assets::Exists("templates/Part.json"));
    // A spelling with "." that stays inside is accepted: what counts is where the path ends up.
    EXPECT_TRUE(Assets::Exists("templates/./Part.json"));
}

// A path found inside is not looked up again; a file changed into a link out of the folder is
// refused again once the assets are reloaded (the cache cleared) or the root is set anew.
TEST_F(CoreAssetData, AFileTurnedIntoALinkOutIsRefusedAfterAReload) {
    // Each entry is a separate way to drop remembered paths, and each must suffice alone.
    const std::pair<const char*, std::function<void()>> reloads[] = {
        {"cache cleared", [] { Assets::ClearCache(); }},
        {"root set again", [this] { Assets::SetRoot(base / "assets"); }},
    };
    for (const auto& [label, reload] : reloads) {
        Write("assets/templates/Swapped.json", R"({"name": "Swapped"})");
        // Asking while the file is still an ordinary one lets the answer be remembered; without
        // that, the check after the reload would not show that the reload forgets it.
        ASSERT_TRUE(Assets::IsInsideRoot("templates/Swapped.json")) << label;
        EXPECT_TRUE(Assets::IsInsideRoot("templates/Swapped.json")) << label << ": asked again";
        // The file has to go first, since create_symlink fails when the name is taken.
        fs::remove(base / "assets" / "templates" / "Swapped.json");
        fs::create_symlink(base / "outside" / "Secret.json", base / "assets" / "templates" / "Swapped.json");
        reload();
        EXPECT_FALSE(Assets::IsInsideRoot("templates/Swapped.json")) << label;
        // Without this, the next round's Write would follow the link and overwrite
        // outside/Secret.json instead of creating a plain file.
        fs::remove(base / "assets" / "templates" / "Swapped.json");
    }
}

TEST_F(CoreAssetData, ATemplateThatStartsFromItselfIsAnErrorNotARecursion) {
    // Loop contains itself as a child, a cycle of one file. Ping and Pong each start from the
    // other, so that cycle shows only after a second file has been read.
    Write("assets/templates/Loop.json", R"({"name": "Loop", "children": [{"template": "@templates/Loop"}]})");
    Write("assets/templates/Ping.json", R"({"template": "@templates/Pong"})");
    Write("assets/templates/Pong.json", R"({"template": "@templates/Ping"})");
    for (const char* name : {"templates/Loop", "templates/Ping"}) {
        try {
            InstantiateByName(name);
            ADD_FAILURE() << name << " loaded";
        } catch (const AssetError& e) {
            EXPECT_NE(e.expected.find("does not start from itself"), std::string::npos) << e.what();
            // Searched for anywhere in the pointer, because the reference sits under /children/0
            // in Loop but at the top level in Ping.
            EXPECT_NE(e.where.find("/template"), std::string::npos) << e.what();
        }
    }
    // Destroyed objects are removed at the end of a frame, so one step is needed before the count
    // can show that the failed attempts left nothing behind.
    engine.Step();
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(CoreAssetData, ProjectGravityHasASaneRange) {
    // Replaces the project file that SetUp already loaded, so the failing load has earlier
    // settings it could damage.
    Write("assets/project.json", R"({"scenes": [], "gravity": [0, -981, 0]})");
    try {
        ProjectSettings::Load();
        ADD_FAILURE() << "a gravity of 981 m/s² loaded";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.file, "project.json");
        // Index 1 is the y component, the only one outside -50 to 50.
        EXPECT_EQ(e.where, "/gravity/1");
        EXPECT_NE(e.expected.find("a number from -50 to 50"), std::string::npos) << e.what();
    }
    // The file loaded in SetUp gives no gravity, so -9.81 is the default that was in force before
    // the failed load.
    EXPECT_FLOAT_EQ(ProjectSettings::Get().gravity.y, -9.81f) << "a bad file changes nothing";
}
