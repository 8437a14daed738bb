// Frame-loop overhead: one logic frame with many idle components, and with many running frame tasks.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

/// A component that takes every frame hook and does nothing in them: the loop's own cost.
class Idle : public Component {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
    void LateUpdate() override {}
    void FixedUpdate() override {}
};

class Host : public Component {};

Task Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

Task Timed(int& ticks) {
    for (;;) {
        ++ticks;
        co_await WaitForSeconds(0.05);
    }
}

void BM_FrameWithIdleComponents(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    // Ten components per object, as a racer or a vehicle carries a handful each.
    for (int i = 0; i < count / 10; ++i) {
        SceneObject* o = SceneObject::Create("Idle");
        for (int k = 0; k < 10; ++k) o->AddComponent<Idle>();
    }
    engine.Step();
    for (auto _ : state) engine.Step();
    state.counters["components"] = count;
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithRunningTasks(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    int ticks = 0;
    Host* host = SceneObject::Create("Host")->AddComponent<Host>();
    for (int i = 0; i < count; ++i) host->StartTask(i % 2 ? Forever(ticks) : Timed(ticks));
    engine.Step();
    for (auto _ : state) engine.Step();
    benchmark::DoNotOptimize(ticks);
    state.counters["tasks"] = count;
}
BENCHMARK(BM_FrameWithRunningTasks)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    Engine engine;
    for (auto _ : state) {
        SceneObject* root = SceneObject::Create("Root");
        for (int i = 0; i < 100; ++i) SceneObject::Create("Child", root->transform())->AddComponent<Idle>();
        Destroy(root);
        engine.Step();
    }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
