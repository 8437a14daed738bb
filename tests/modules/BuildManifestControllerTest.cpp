/*
 * Checks how the build manifest becomes the version line, the log entries and the key lookups.
 * Each test sets the manifest path first and then calls Create, which loads that file. Malformed
 * or absent manifests must still give a usable controller whose fields are empty, and a last test
 * reads the manifest that the build itself produced.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/common/GameVersion.h"
#include "game/modules/BuildManifestController.h"
#include "tests/fixtures/game/GameFixture.h"

using OstraModules::BuildManifestController;

namespace {

class BuildManifest : public kitrace::test::GameFixture {
protected:
    BuildManifestController* LoadFrom(const std::string& text) {
        const std::string path = dir.File("BuildManifest.json");
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before Create reads it.
        std::ofstream(path) << text;
        BuildManifestController::SetManifestPath(path);
        return BuildManifestController::Create();
    }
    kitrace::test::TempDir dir;
    const std::string version = kitrace::ApplicationVersion();
};

struct ManifestCase {
    const char* name;
    std::string text;
    std::string versionInfo;  ///< after the version string
    bool hasManifest;
};

class Manifests : public BuildManifest, public ::testing::WithParamInterface<ManifestCase> {};

TEST_P(Manifests, FormatTheVersionLine) {
    const ManifestCase& c = GetParam();
    BuildManifestController* m = LoadFrom(c.text);
    EXPECT_EQ(BuildManifestController::Instance(), m);
    EXPECT_EQ(m->GetVersionInfo(), version + c.versionInfo);
    EXPECT_EQ(m->ManifestDict.has_value(), c.hasManifest);
}

// The commit id is cut to its first eight characters, and only an id longer than eight is shown:
// sixteen characters give 01234567, while exactly eight give nothing. Numbers are accepted as well
// as strings, missing keys leave their brackets empty, and valid JSON that is not an object counts
// as no manifest.
const ManifestCase kManifests[] = {
    {"Full", R"({"buildNumber":"42","scmCommitId":"0123456789abcdef","scmBranch":"main"})", " (42) - 01234567(main)", true},
    {"ShortCommitIsLeftOut", R"({"buildNumber":"7","scmCommitId":"01234567","scmBranch":"dev"})", " (7) - (dev)", true},
    {"NumbersAndMissingKeys", R"({"buildNumber":108})", " (108) - ()", true},
    {"NotAnObject", R"(["42"])", " () - ()", false},
    {"NotJson", "buildNumber=42", " () - ()", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, Manifests, ::testing::ValuesIn(kManifests),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BuildManifest, EveryEntryIsLoggedAndLookupsFallBackToEmpty) {
    BuildManifestController* m = LoadFrom(R"({"buildNumber":"42","scmBranch":null,"extra":{"a":1}})");
    EXPECT_TRUE(log.Has("Key: buildNumber, Value: 42"));
    // A null value is logged as empty text, while a nested object is logged as its compact JSON.
    EXPECT_TRUE(log.Has("Key: scmBranch, Value: "));
    EXPECT_TRUE(log.Has(R"(Key: extra, Value: {"a":1})"));
    EXPECT_LT(log.IndexOf("Key: buildNumber"), log.IndexOf("Key: scmBranch"));
    EXPECT_EQ(m->TryGetValue("buildNumber"), "42");
    EXPECT_EQ(m->TryGetValue("nothing"), "");
    EXPECT_TRUE(m->sceneObject()->dontDestroyOnLoad());
}

TEST_F(BuildManifest, NoManifestGivesEmptyFields) {
    BuildManifestController::SetManifestPath(dir.File("missing.json"));
    BuildManifestController* m = BuildManifestController::Create();
    EXPECT_FALSE(m->ManifestDict);
    EXPECT_EQ(m->GetVersionInfo(), version + " () - ()");
}

TEST_F(BuildManifest, TheBuildWritesOneFromGit) {
    // KITRACE_BINARY_DIR is a string literal supplied at compile time and joined to the path here,
    // so this test needs the build's own manifest to exist.
    BuildManifestController::SetManifestPath(KITRACE_BINARY_DIR "/resources/BuildManifest.json");
    BuildManifestController* m = BuildManifestController::Create();
    ASSERT_TRUE(m->ManifestDict);
    EXPECT_FALSE(m->TryGetValue("buildNumber").empty());
    // A build outside a git checkout (a source archive) has no commit; inside one it has the full id.
    const std::string commit = m->TryGetValue("scmCommitId");
    EXPECT_TRUE(commit.empty() || commit.size() == 40u) << commit;
}

}  // namespace
