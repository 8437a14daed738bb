// How fast the headless race runs: simulated logic frames per CPU second for a field of 4, 16
// and 64 racers (the whole game: racers, computer control, vehicles, physics, and the screens,
// which lay out when read; nothing is drawn), and the cost of one reload of the game scene,
// which every race begins with.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "game/progression/PersistableStateController.h"
#include "game/publisher/RemoteConfig.h"
#include "game/race/Autoplay.h"

namespace {

/// A first run on a fresh device, booted to the start screen of level `level`.
struct Game {
    explicit Game(int racers, int level = 4) {
        engine::Prefs::Open(":memory:");
        kitrace::PersistableStateController::Reset();
        kitrace::RemoteConfig::Reset();
        engine = std::make_unique<engine::Engine>();
        engine->scenes().SetBuildScenes(engine::ProjectSettings::Get().scenes);
        ui = std::make_unique<engine::UiSystem>();  // the screens, as in the headless program
        engine->AddSystem(ui.get());
        kitrace::AutoplayOptions options;
        options.racers = racers;
        options.level = level;
        options.seed = 7;
        autoplay = std::make_unique<kitrace::Autoplay>(*engine, options);
        ready = autoplay->ReachStartScreen();
    }
    ~Game() {
        autoplay.reset();
        engine->RemoveSystem(ui.get());
        ui.reset();  // before the engine, as in the program
        engine.reset();
        kitrace::PersistableStateController::Reset();
        engine::Prefs::Close();
    }
    std::unique_ptr<engine::UiSystem> ui;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<kitrace::Autoplay> autoplay;
    bool ready = false;
};

constexpr int kRaceFrames = 3000;  ///< about one 4-racer race from the start press to the last arrival

// One iteration is one logic frame of a running race; items/s is simulated frames per CPU second.
void BM_RaceFrames(benchmark::State& state) {
    Game game(static_cast<int>(state.range(0)));
    if (!game.ready) {
        state.SkipWithError("the game never showed its start screen");
        return;
    }
    game.autoplay->StartRace();
    for (auto _ : state) game.engine->Step();
    state.SetItemsProcessed(state.iterations());
    state.counters["objects"] = static_cast<double>(game.engine->ObjectCount());
}
BENCHMARK(BM_RaceFrames)->Arg(4)->Arg(16)->Arg(64)->Iterations(kRaceFrames)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// One reload of the game scene and the frame it happens in: the old scene goes, the new one is
// built, the level is laid out and the start screen opens.
void BM_SceneReload(benchmark::State& state) {
    Game game(static_cast<int>(state.range(0)));
    if (!game.ready) {
        state.SkipWithError("the game never showed its start screen");
        return;
    }
    for (auto _ : state) {
        game.engine->scenes().LoadScene("Game");
        game.engine->Step();
    }
}
BENCHMARK(BM_SceneReload)->Arg(4)->Arg(64)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    try {
        engine::Assets::SetRoot(KITRACE_SOURCE_DIR "/assets");
        engine::ProjectSettings::Load();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "race_sim: %s\n", e.what());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
