// A whole race heard through the sound service: which sounds come, and when, next to the events.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/modules/Analytics/AnalyticsStore.h"
#include "game/progression/PersistableStateController.h"
#include "game/race/Autoplay.h"
#include "tests/fixtures/game/GameFixture.h"

using namespace kitrace;
using OstraModules::Analytics::AnalyticsEvent;
using OstraModules::Analytics::AnalyticsStore;

namespace {

// One entry of a single timeline for sounds and events. Position gives the order, even within a
// frame, and the frame number shows what happened together.
struct Moment {
    std::uint64_t frame;
    std::string what;  ///< "sound Goal", "event Complete:0.1.0:00001"
};

// Counts exact matches in the half-open range from..to, so "sound Music" would not match the
// looped "sound Music~".
int Count(const std::vector<Moment>& m, std::size_t from, std::size_t to, const std::string& what) {
    int n = 0;
    for (std::size_t i = from; i < to; ++i) n += m[i].what == what;
    return n;
}

// Returns to when nothing matches. A missing entry thus sorts behind those that were found, and
// the order checks below fail by themselves.
std::size_t First(const std::vector<Moment>& m, std::size_t from, std::size_t to, const std::string& prefix) {
    for (std::size_t i = from; i < to; ++i)
        if (m[i].what.rfind(prefix, 0) == 0) return i;
    return to;
}

}  // namespace

TEST(RaceSound, EachRaceSoundsItsPickUpsDeliveriesBoardingsGoalAndCoinsInTurn) {
    // An in-memory store keeps saved progress on disk out of the run and untouched by it.
    engine::Prefs::Open(":memory:");
    test::ResetGameStatics();
    std::vector<Moment> moments;
    engine::AudioDevice::SetPlayObserver([&](const engine::AudioClip& clip, bool loop) {
        // Keeps the part of the clip name after the last slash. Without a slash, rfind gives npos,
        // and npos + 1 is 0, so the whole name stays. A looped sound gets "~" at the end.
        moments.push_back({engine::Time::frameCount, "sound " + clip.name().substr(clip.name().rfind('/') + 1) + (loop ? "~" : "")});
    });
    // Other analytics events are left out, which keeps a stage's boarding sound directly in front
    // of its event in the list.
    const int observer = AnalyticsStore::AddObserver([&](const AnalyticsEvent& e) {
        if (e.kind == "progression" || e.name.find("_Assemble_End") != std::string::npos)
            moments.push_back({engine::Time::frameCount, "event " + e.name});
    });
    {
        // The block destroys the engine before the observers are removed, the statics reset and
        // the preferences closed.
        engine::Engine engine;
        engine.scenes().SetBuildScenes(engine::ProjectSettings::Get().scenes);
        AutoplayOptions options;
        options.races = 2;
        // Fixes the seed for the two races.
        options.seed = 5;
        std::FILE* quiet = std::fopen("/dev/null", "w");
        ASSERT_EQ(RunAutoplay(engine, options, quiet), 0);
        std::fclose(quiet);
    }
    AnalyticsStore::RemoveObserver(observer);
    engine::AudioDevice::SetPlayObserver(nullptr);
    test::ResetGameStatics();
    engine::Prefs::Close();

    // The start screen's music comes before the first race and stops for it.
    ASSERT_FALSE(moments.empty());
    EXPECT_EQ(moments.front().what, "sound Music~");
    std::size_t from = 0;
    for (int race = 1; race <= 2; ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        const std::size_t start = First(moments, from, moments.size(), "event Start:");
        const std::size_t complete = First(moments, start, moments.size(), "event Complete:");
        const std::size_t next = First(moments, complete, moments.size(), "event Start:");
        // Covers a missing start too: start would then be the list's size, and so would complete.
        // For the last race next is the size, so its range runs to the end.
        ASSERT_LT(complete, moments.size());
        const int boardings = Count(moments, start, complete, "sound Boarding");
        EXPECT_GE(boardings, 1);
        // One boarding per stage, in the same frame as the stage's "Assemble_End".
        int stages = 0;
        for (std::size_t i = start; i < complete; ++i)
            if (moments[i].what.rfind("event FirstTimeReachedCheckpoint", 0) == 0) {
                ++stages;
                // i - 1 stays in range because the entry at start is the "event Start:" itself and
                // never matches the prefix.
                EXPECT_EQ(moments[i - 1].what, "sound Boarding");
                EXPECT_EQ(moments[i - 1].frame, moments[i].frame);
            }
        EXPECT_EQ(boardings, stages);
        // Parts are taken before they are handed in, and handed in before the racer boards.
        const std::size_t pickUp = First(moments, start, complete, "sound PickUp");
        const std::size_t delivery = First(moments, start, complete, "sound Delivery");
        EXPECT_LT(pickUp, delivery);
        EXPECT_LT(delivery, First(moments, start, complete, "sound Boarding"));
        EXPECT_GE(Count(moments, start, complete, "sound Delivery"), boardings);
        // The goal sounds once, in the frame the level is completed; then the win screen's music and coins.
        EXPECT_EQ(Count(moments, start, next, "sound Goal"), 1);
        const std::size_t goal = First(moments, start, next, "sound Goal");
        // Within the shared frame the sound is recorded before the completion event, so its index
        // is the smaller one.
        ASSERT_LT(goal, complete);
        EXPECT_EQ(moments[goal].frame, moments[complete].frame);
        EXPECT_EQ(Count(moments, start, complete, "sound Music~"), 0) << "no music during the race";
        EXPECT_GE(Count(moments, complete, next, "sound Coin"), 1);
        // Equal counts over the longer and the shorter range mean that no coin sounded before
        // completion.
        EXPECT_EQ(Count(moments, start, next, "sound Coin"), Count(moments, complete, next, "sound Coin"));
        // The next search begins behind this race's start event and so finds the following one.
        from = complete;
    }
}
