// Cost of one physics step in a race-sized scene: 5 racers (character controllers), 5 vehicles
// (controllers with a contact box), 200 small trigger parts and 50 other triggers, on platforms;
// and how it grows with 4x and 16x as many of everything (more areas along the course).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

struct RaceScene {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<CharacterController*> movers;
    PhysicsWorld* world = nullptr;
    int frame = 0;

    BoxCollider* Box(const std::string& name, const Vector3& p, const Vector3& size, bool trigger, int layer) {
        SceneObject* o = SceneObject::Create(name);
        o->layer = layer;
        o->transform()->SetPosition(p);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }

    explicit RaceScene(int scale) {
        world = &PhysicsWorld::Install(*engine);
        const int platform = std::max(0, LayerMask::NameToLayer("Platform"));
        for (int area = 0; area < scale; ++area) {
            const float z0 = area * 60.0f;
            Box("Area", {0, -0.5f, z0 + 10}, {24, 1, 24}, false, platform);
            Box("Road", {0, -0.5f, z0 + 40}, {12, 1, 36}, false, platform);
            for (int i = 0; i < 200; ++i)  // parts scattered over the area
                Box("Part", {-10.0f + (i % 20), 0.35f, z0 + 1 + (i / 20) * 1.8f}, {0.6f, 0.7f, 0.6f}, true, 0);
            for (int i = 0; i < 50; ++i)  // pads, rings, parking platforms, the goal
                Box("Pad", {-5.0f + (i % 5) * 2.5f, 0.1f, z0 + 24 + (i / 5) * 3.0f}, {2, 0.2f, 2}, true, 0);
            for (int i = 0; i < 5; ++i) {
                SceneObject* racer = SceneObject::Create("Racer");
                racer->transform()->SetPosition({-8.0f + 4 * i, 1.1f, z0 + 5});
                movers.push_back(racer->AddComponent<CharacterController>());
                SceneObject* vehicle = SceneObject::Create("Vehicle");
                vehicle->transform()->SetPosition({-4.0f + 2 * i, 1.1f, z0 + 30});
                movers.push_back(vehicle->AddComponent<CharacterController>());
                SceneObject* body = SceneObject::Create("Body", vehicle->transform());
                body->AddComponent<BoxCollider>()->size = {1.2f, 1, 2.4f};
            }
        }
        engine->Step(3);
    }

    // Racers run back and forth across the parts; vehicles drive up and down the road.
    void MoveAll() {
        const float dir = (frame++ / 90) % 2 == 0 ? 1.0f : -1.0f;
        const float dt = Time::kFixedStep;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const bool racer = i % 2 == 0;
            const Vector3 across = racer ? Vector3(dir * 10 * dt, 0, 0) : Vector3(0, 0, dir * 30 * dt);
            movers[i]->Move(across + Vector3(0, -9.81f * dt, 0));
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    RaceScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.MoveAll();
        scene.world->PhysicsStep();
    }
    state.counters["colliders"] = static_cast<double>(scene.world->colliderCount());
    state.counters["pairs"] = static_cast<double>(scene.world->contactPairCount());
}

void BM_PhysicsStepOnly(benchmark::State& state) {
    RaceScene scene(static_cast<int>(state.range(0)));
    scene.MoveAll();
    for (auto _ : state) scene.world->PhysicsStep();
    state.counters["colliders"] = static_cast<double>(scene.world->colliderCount());
}

}  // namespace

// Moves of the 10 controllers, then the step: what one logic frame of physics costs.
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
// The step alone (sync, Bullet step, contacts) with everything standing still.
BENCHMARK(BM_PhysicsStepOnly)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    try {
        Assets::SetRoot(KITRACE_SOURCE_DIR "/assets");
        ProjectSettings::Load();
    } catch (const std::exception&) {
        // Layers fall back to Default: the cost is the same.
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
