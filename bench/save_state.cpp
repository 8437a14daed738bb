// Cost of one save of the player's record: serialising it and writing it to the preferences store.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/prefs/Prefs.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"

using kitrace::PersistableState;
using kitrace::PersistableStateController;

namespace {

/// A player some weeks in: most of the catalogue unlocked, every placement counted.
void FillLatePlayer(PersistableState& s) {
    // Lists are appended to, not replaced, so the record passed in should be fresh: a second call
    // on the same one would double the entries and inflate the measured size.
    s.playerName = "Mara the Quick";
    s.levelIndex = 187;
    s.coins = 48250;
    s.currentCharacter = "Astronaut";
    s.currentColor = "color_lime";
    for (int i = 0; i < 24; ++i) s.unlockedCharacters.push_back("Character" + std::to_string(i));
    for (int i = 0; i < 16; ++i) s.unlockedColors.push_back("color_" + std::to_string(i));
    for (int i = 0; i < 12; ++i) s.shopVideoViews.push_back({"character_Character" + std::to_string(i), 1 + i % 3});
    s.oneTimeOffersShown = 9;
    // Nine entries, matching oneTimeOffersShown, but only five names: Character0 to Character3
    // appear twice.
    for (int i = 0; i < 9; ++i) s.oneTimeOfferCharactersShown.push_back("Character" + std::to_string(i % 5));
    s.currentCheckPointIndex = 3;
    s.currentCheckPointLevelIndex = 187;
    s.latestLevelIndexVipWasShown = 180;
    // The sum of levelIndex and the tournament levels below: 187 + 12 = 199.
    s.totalLevelsCompleted = 199;
    s.totalTournamentLevelsCompleted = 12;
    // Six placements in five lists give 30 entries. The counts agree with each other: 37 completed
    // and 3 skipped make the 40 clicked.
    for (const char* p : {"SHOP_REWARD", "WIN_MULTIPLIER", "EXTRA_COINS", "REVIVE", "START_BONUS", "VIP_OFFER"}) {
        s.rewardedVideosLoad.push_back({p, 140});
        s.rewardedVideosReady.push_back({p, 131});
        s.rewardedVideosClicked.push_back({p, 40});
        s.rewardedVideosCompleted.push_back({p, 37});
        s.rewardedVideosSkipped.push_back({p, 3});
    }
}

// Drops any controller left by an earlier benchmark, then fills the new one's record in place
// through its pointer. The save benchmarks open the store before calling this, and reset the
// controller before closing the store.
PersistableStateController* MakeController() {
    PersistableStateController::Reset();
    auto* c = PersistableStateController::Create();
    FillLatePlayer(*c->PersistableState());
    return c;
}

void BM_SerialiseRecord(benchmark::State& state) {
    PersistableState s;
    FillLatePlayer(s);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The string is made and freed inside the loop, so its allocation is part of the measured
        // cost.
        std::string text = s.ToJson();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerialiseRecord);

// With the store in memory no disk is involved, so the gap to BM_SaveToFileStore shows what the
// file costs.
void BM_SaveToMemoryStore(benchmark::State& state) {
    engine::Prefs::Open(":memory:");
    PersistableStateController* c = MakeController();
    for (auto _ : state) {
        ++c->PersistableState()->coins;  // every save follows a change
        c->Save();
    }
    PersistableStateController::Reset();
    engine::Prefs::Close();
}
BENCHMARK(BM_SaveToMemoryStore);

/// On disk as the game runs: WAL, every write committed and synced before it returns.
void BM_SaveToFileStore(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "kitrace-bench-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in the string's own buffer, so from here on dir holds the real
    // folder name. On failure it returns null and no store has been opened yet.
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("cannot make a temp dir");
        return;
    }
    engine::Prefs::Open(dir + "/prefs.db");
    PersistableStateController* c = MakeController();
    for (auto _ : state) {
        ++c->PersistableState()->coins;
        c->Save();
    }
    PersistableStateController::Reset();
    engine::Prefs::Close();
    // Runs after the store is closed, so no open database loses its files.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveToFileStore)->Unit(benchmark::kMicrosecond);

void BM_LoadRecord(benchmark::State& state) {
    PersistableState s;
    FillLatePlayer(s);
    // Serialised once outside the loop, so only the parsing is timed.
    const std::string text = s.ToJson();
    for (auto _ : state) benchmark::DoNotOptimize(PersistableState::FromJson(text));
    PersistableState::ResetInstance();
}
BENCHMARK(BM_LoadRecord);

}  // namespace

BENCHMARK_MAIN();
