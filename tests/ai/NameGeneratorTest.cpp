/*
 * Checks the fixed list of racer names and the random draw from it. The list is tested for its
 * size, for duplicates and for the form of each entry. The draws go through the engine's random
 * streams, so each drawing test sets the seed first to be repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "game/modes/NameGenerator.h"

using kitrace::NameGenerator;

TEST(AiNames, TheListHoldsDistinctFirstNamesAndOneNickname) {
    const auto& names = NameGenerator::names();
    ASSERT_EQ(names.size(), 202u);
    std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), names.size());
    int nicknames = 0;
    for (const std::string name : names) {
        SCOPED_TRACE(name);
        if (name.find(' ') != std::string::npos) {
            ++nicknames;
            EXPECT_EQ(name.size(), 11u);
            EXPECT_EQ(std::count(name.begin(), name.end(), ' '), 2);
            // The nickname has spaces and is longer than nine characters, so it would fail the
            // rules for first names below.
            continue;
        }
        EXPECT_GE(name.size(), 2u);
        EXPECT_LE(name.size(), 9u);
        // The cast matters because isupper and islower are undefined for negative char values.
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0])));
        EXPECT_TRUE(std::all_of(name.begin() + 1, name.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); }));
    }
    EXPECT_EQ(nicknames, 1);
}

TEST(AiNames, EveryDrawIsAnEntryAndEveryEntryComesUp) {
    engine::RandomStreams::SetSeed(7);
    const auto& names = NameGenerator::names();
    const std::set<std::string> all(names.begin(), names.end());
    std::set<std::string> seen;
    // 202 entries need about 1,200 draws on average to all come up; 20,000 leaves no doubt.
    for (int i = 0; i < 20000; ++i) {
        const std::string drawn = NameGenerator::GetRandomName();
        ASSERT_TRUE(all.count(drawn)) << drawn;
        seen.insert(drawn);
    }
    // Each draw was already found in the list, so equal sizes mean that both sets are the same.
    EXPECT_EQ(seen.size(), all.size());
}

TEST(AiNames, TheSameSeedDrawsTheSameNames) {
    std::vector<std::string> first, second;
    engine::RandomStreams::SetSeed(42);
    for (int i = 0; i < 8; ++i) first.push_back(NameGenerator::GetRandomName());
    // Setting the seed again rewinds the stream; without it the second eight draws would simply
    // continue the first.
    engine::RandomStreams::SetSeed(42);
    for (int i = 0; i < 8; ++i) second.push_back(NameGenerator::GetRandomName());
    EXPECT_EQ(first, second);
}
