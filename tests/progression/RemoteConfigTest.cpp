/*
 * Exercises the remote parameter override from both ends: how a JSON file is accepted or refused,
 * and how its values reach the game through NimblyUtils. Bad files run as parameterized cases that
 * check the error text. The timing tests install a configuration, query a parameter once and then
 * step the engine's clock. That first query matters, because the answer delay runs from it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Time.h"
#include "game/publisher/NimblyUtils.h"
#include "game/publisher/RemoteConfig.h"
#include "tests/fixtures/game/GameFixture.h"

using kitrace::NimblyOnlineParam;
using kitrace::NimblyUtils;
using kitrace::RemoteConfig;

namespace {

// The name becomes the suffix of the generated test name, so it must be unique and hold only
// letters, digits or underscores.
struct BadFile {
    const char* name;
    std::string text;
    std::string mentions;  ///< the message names this place or problem
};

class RemoteConfigFiles : public ::testing::TestWithParam<BadFile> {
protected:
    // RemoteConfig is static state that outlives a test, so it is cleared here even when an
    // expectation fails.
    ~RemoteConfigFiles() override { RemoteConfig::Reset(); }
};

TEST_P(RemoteConfigFiles, ABadFileIsRefusedWithAMessageNamingThePlace) {
    kitrace::test::TempDir dir;
    const std::string path = dir.File("remote.json");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before SetFile reads it.
    std::ofstream(path) << GetParam().text;
    std::string error;
    EXPECT_FALSE(RemoteConfig::SetFile(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

const BadFile kBadFiles[] = {
    {"NotJson", "{parameters: on}", "not valid JSON"},
    {"NotAnObject", "[1, 2]", "at /:"},
    {"ParametersNotAnObject", R"({"parameters": ["on"]})", "/parameters"},
    {"ValueNotAString", R"({"parameters": {"HasDelayedAds": true}})", "/parameters/HasDelayedAds"},
    {"NegativeDelay", R"({"answerAfterSeconds": -1})", "/answerAfterSeconds"},
    {"UnknownMember", R"({"parameter": {}})", "/parameter"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RemoteConfigFiles, ::testing::ValuesIn(kBadFiles),
                         [](const auto& p) { return std::string(p.param.name); });

class RemoteParameters : public kitrace::test::GameFixture {};

TEST_F(RemoteParameters, TheShippedExampleLoads) {
    std::string error;
    ASSERT_TRUE(RemoteConfig::SetFile(KITRACE_SOURCE_DIR "/assets/remote-config.example.json", error)) << error;
}

TEST_F(RemoteParameters, AMissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(RemoteConfig::SetFile("/nonexistent/remote.json", error));
    EXPECT_NE(error.find("/nonexistent/remote.json"), std::string::npos);
}

TEST_F(RemoteParameters, ValuesArriveAfterTheDelayOnlyForListedKeys) {
    std::string error;
    // Parse only builds the configuration from text, with "test" in place of a file path; nothing
    // takes effect until Set.
    auto s = RemoteConfig::Parse(R"({"parameters": {"HasDelayedAds": "on", "UseSimpleUi": "off"}, "answerAfterSeconds": 0.5})",
                                 "test", error);
    ASSERT_TRUE(s) << error;
    RemoteConfig::Set(*s);
    const NimblyOnlineParam delayed{"HasDelayedAds", "defaultValue"};
    const NimblyOnlineParam inPlay{"AllowInPlayAds", "off"};
    EXPECT_EQ(NimblyUtils::OnlineParametersStringByNimblySDK(delayed), "defaultValue");  // starts the fetch
    // 0.45 s is still short of the 0.5 s delay; the next step brings the total to 0.55 s, past it,
    // without relying on an exact hit.
    engine().StepSeconds(0.45);
    EXPECT_EQ(NimblyUtils::OnlineParametersStringByNimblySDK(delayed), "defaultValue");
    engine().StepSeconds(0.1);
    EXPECT_EQ(NimblyUtils::OnlineParametersStringByNimblySDK(delayed), "on");
    EXPECT_TRUE(NimblyUtils::On(delayed));
    EXPECT_EQ(NimblyUtils::OnlineParametersStringByNimblySDK(inPlay), "off");  // not listed: its default
}

TEST_F(RemoteParameters, WithNoFileTheKitNeverAnswers) {
    const NimblyOnlineParam delayed{"HasDelayedAds", "defaultValue"};
    NimblyUtils::OnlineParametersStringByNimblySDK(delayed);
    // Far longer than any delay used above, so a default still returned here means no answer is
    // pending.
    engine().StepSeconds(30);
    EXPECT_EQ(NimblyUtils::OnlineParametersStringByNimblySDK(delayed), "defaultValue");
    EXPECT_FALSE(NimblyUtils::On(delayed));
}

TEST(NimblyUtilsOn, IsTrueExactlyForOn) {
    EXPECT_TRUE(NimblyUtils::On(std::string("on")));
    // The match is exact: no case folding, no trimming, no other truthy words. The explicit
    // std::string picks the overload that tests a value, not a parameter.
    for (const char* v : {"On", "ON", "off", "", "on ", "true", "1"}) EXPECT_FALSE(NimblyUtils::On(std::string(v))) << v;
}

}  // namespace
