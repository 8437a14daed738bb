/*
 * Checks a JSON reader that keeps the sound members of a damaged text. Each case gives a text and
 * the compact JSON that must remain, along with whether the text was complete and whether it was
 * an object. A second entry point takes the known keys, so that reading after damage does not
 * resume at a key from inside a broken value.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/progression/JsonSalvage.h"

using kitrace::JsonSalvage;

namespace {

struct SalvageCase {
    const char* name;
    std::string text;
    bool complete, isObject;
    std::string value;  ///< what was kept, as compact JSON
};

class Salvaging : public ::testing::TestWithParam<SalvageCase> {};

TEST_P(Salvaging, KeepsWhatIsSound) {
    const SalvageCase& c = GetParam();
    const JsonSalvage::Result r = JsonSalvage::Parse(c.text);
    EXPECT_EQ(r.complete, c.complete) << r.error;
    EXPECT_EQ(r.isObject, c.isObject);
    EXPECT_EQ(r.value.dump(), c.value);
    // The error text is empty exactly when the whole text was read.
    EXPECT_EQ(r.error.empty(), c.complete) << r.error;
}

// Round brackets matter here: this is kMaxDepth copies of '[', where braces would make a
// two-character string.
const std::string kDeep(JsonSalvage::kMaxDepth, '[');
const std::string kDeepEnd(JsonSalvage::kMaxDepth, ']');

// A whole list is complete without being an object. In CutAfterALiteral, "b" is dropped although
// false is spelled out, because nothing after it shows that the value had ended. 1e400 is past the
// range of a double, so only its own member goes.
const SalvageCase kSalvageCases[] = {
    {"AWholeObject", R"( {"a":1, "b":[true,null,{"c":"d"}]} )", true, true, R"({"a":1,"b":[true,null,{"c":"d"}]})"},
    {"AnEmptyObject", "{}", true, true, "{}"},
    {"AWholeListWithinTheLimit", kDeep + kDeepEnd, true, false, kDeep + kDeepEnd},
    {"AListOneLevelTooDeep", "[" + kDeep + kDeepEnd + "]", false, false, "null"},
    {"NotJson", "coins=12", false, false, "null"},
    {"Empty", "", false, false, "null"},
    {"ANumberTooBigForADouble", R"({"a":1e400,"b":2})", false, true, R"({"b":2})"},
    {"ADuplicateKeyKeepsTheLast", R"({"a":1,"a":2})", true, true, R"({"a":2})"},
    {"CutInsideAKey", R"({"a":1,"bb)", false, true, R"({"a":1})"},
    {"CutAfterAComma", R"({"a":1,)", false, true, R"({"a":1})"},
    {"CutAfterALiteral", R"({"a":true,"b":false)", false, true, R"({"a":true})"},
    {"AStrayBraceEndsNothing", R"({"a":1}"b":2})", false, true, R"({"a":1,"b":2})"},
    {"ADamagedMemberIsDroppedWhole", R"({"a":[1,2,x],"b":{"c":1}})", false, true, R"({"b":{"c":1}})"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Salvaging, ::testing::ValuesIn(kSalvageCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SalvagingWithKeys, ReadingResumesOnlyAtAKnownKey) {
    // The broken list's elements are objects whose members could pass for outer ones.
    const std::string text = R"({"list":[{"id":"a","n":1x}],"coins":5,"level":2})";
    const JsonSalvage::Result anyKey = JsonSalvage::Parse(text);
    // Without known keys, "id" from inside the broken list ends up as a member of the outer
    // object.
    EXPECT_TRUE(anyKey.value.contains("id"));
    const JsonSalvage::Result known = JsonSalvage::ParseWithKeys(text, {"list", "coins", "level"});
    EXPECT_FALSE(known.complete);
    EXPECT_EQ(known.value.dump(), R"({"coins":5,"level":2})");
}

}  // namespace
