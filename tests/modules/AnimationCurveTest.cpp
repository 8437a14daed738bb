/*
 * Checks how a keyframe curve is evaluated and how it travels through JSON. The first tests build
 * curves from the factories or from keys given as time, value, incoming tangent and outgoing
 * tangent, then compare Evaluate at chosen times. The last two reach the curve through the type
 * registry, reading with a LoadContext so that a failure can report the place of the bad element.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

TEST(AnimationCurve, LinearIsExactAtItsEndsAndClampsOutside) {
    const AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_EQ(c.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 1.0f);
    EXPECT_EQ(c.Evaluate(-3.0f), 0.0f);
    EXPECT_EQ(c.Evaluate(7.0f), 1.0f);
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) EXPECT_FLOAT_EQ(c.Evaluate(t), t);
    // A falling line that does not start at time 0: time 3 is half way from 2 to 4, so the value
    // is half way from 10 to 0.
    const AnimationCurve d = AnimationCurve::Linear(2, 10, 4, 0);
    EXPECT_FLOAT_EQ(d.Evaluate(3), 5);
}

TEST(AnimationCurve, EaseInOutIsFlatAtBothEndsAndHalfWayInTheMiddle) {
    const AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    EXPECT_NEAR(c.Evaluate(0.01f), 0.0f, 0.001f);  // slope 0 at the start
    EXPECT_NEAR(c.Evaluate(0.99f), 1.0f, 0.001f);
    // With both slopes 0 the segment is 3s² - 2s³, which gives 0.15625 at 0.25 and 0.84375 at
    // 0.75.
    EXPECT_LT(c.Evaluate(0.25f), 0.25f);
    EXPECT_GT(c.Evaluate(0.75f), 0.75f);
}

TEST(AnimationCurve, HermiteSegmentsFollowTheTangents) {
    // Rising with slope 4 from (0, 0) to a peak of 1.2 and back to 1: overshoot as a bounce curve has it.
    const AnimationCurve c({{0, 0, 0, 4}, {0.6f, 1.2f, 0, 0}, {1, 1, 0, 0}});
    // h10 * dt * m at s = 0.5 of the first segment: 0.125 * 0.6 * 4, plus h01 * 1.2.
    EXPECT_NEAR(c.Evaluate(0.3f), 0.125f * 0.6f * 4 + 0.5f * 1.2f, 1e-5f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.6f), 1.2f);
    EXPECT_GT(c.Evaluate(0.8f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 1.0f);
}

TEST(AnimationCurve, EdgeShapes) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(AnimationCurve({{0.3f, 7, 0, 0}}).Evaluate(0.9f), 7.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent turns the segment into a step: the left key's value holds until the
    // right key's time is reached.
    const AnimationCurve step({{0, 0, 0, inf}, {1, 1, inf, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 0.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 1.0f);
    const AnimationCurve unsorted({{1, 1, 0, 0}, {0, 0, 0, 0}});
    // The constructor sorts keys given in code by time, whereas out-of-order keys in JSON are an
    // error, as BadDataNamesThePlace expects.
    EXPECT_EQ(unsorted.keys.front().time, 0.0f);
    EXPECT_EQ(AnimationCurve::Linear(0, 0, 1, 1).Evaluate(std::nanf("")), 0.0f);
}

TEST(AnimationCurve, ReadsFromData) {
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find("AnimationCurve");
    ASSERT_NE(type, nullptr);
    AnimationCurve c;
    engine::LoadContext ctx("data/Test.json");
    // Mixes the three accepted spellings of a key: a pair, an object with optional tangents, and
    // all four numbers.
    type->ReadObject(&c, engine::Json::parse(R"({"keys": [[0, 0], {"time": 0.5, "value": 2, "outTangent": 1}, [1, 1, 0, 0]]})"), ctx);
    ASSERT_EQ(c.keys.size(), 3u);
    EXPECT_EQ(c.keys[1].value, 2.0f);
    EXPECT_EQ(c.keys[1].outTangent, 1.0f);
    EXPECT_EQ(type->WriteObject(&c)["keys"][2], engine::Json::parse("[1.0, 1.0, 0.0, 0.0]"));
}

TEST(AnimationCurve, BadDataNamesThePlace) {
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find("AnimationCurve");
    ASSERT_NE(type, nullptr);
    const struct {
        const char* json;
        const char* where;
    } cases[] = {
        {R"({"keys": [[0, 0], [1]]})", "/keys/1"},
        {R"({"keys": [[1, 0], [0, 1]]})", "/keys/1"},
        {R"({"keys": [[0, "a"]]})", "/keys/0/1"},
        {R"({"keys": [{"time": 0}]})", "/keys/0"},
        {R"({"keys": [{"time": 0, "value": 1, "slope": 2}]})", "/keys/0/slope"},
    };
    for (const auto& c : cases) {
        AnimationCurve curve;
        engine::LoadContext ctx("data/Test.json");
        try {
            type->ReadObject(&curve, engine::Json::parse(c.json), ctx);
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const engine::AssetError& e) {
            // The place is as deep as the fault allows: a key that is too short or lacks a value
            // is named itself, a wrong element or unknown member by its own path.
            EXPECT_EQ(e.where, c.where) << c.json << ": " << e.what();
        }
    }
}

}  // namespace
