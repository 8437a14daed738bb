// Drawing cost at the phone's size on the software rasteriser: 300 shadowed objects and 100
// particles at 540 x 960, offscreen. CPU time is the main thread's (building and issuing the
// frame); real time includes waiting for the rasteriser (glFinish).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

/// A race-like scene: a road with obstacles either side, racers and parts, one camera behind.
Camera* BuildScene(int objects) {
    // An Engine must exist before this call: the light is found again by name through
    // Engine::Current().
    SceneObject::Create("Sun")->AddComponent<Light>();
    Engine::Current().Find("Sun")->transform()->SetLocalEulerAngles({50, -35, 0});
    const char* meshes[] = {"box", "sphere", "cylinder", "capsule", "wedge", "cone", "torus", "cylinder:6"};
    std::vector<std::shared_ptr<Material>> palette;
    for (int i = 0; i < 8; ++i) {
        auto m = std::make_shared<Material>("M" + std::to_string(i));
        // Red climbs from 0.3 to 0.93 while green falls from 0.9 to 0.34, so the eight materials
        // all differ in colour.
        m->SetColor("_Color", Color(0.3f + 0.09f * static_cast<float>(i), 0.9f - 0.08f * static_cast<float>(i), 0.6f));
        palette.push_back(m);
    }
    auto road = std::make_shared<Material>("Road");
    road->SetTexture("_MainTex", Texture::Get("road"));
    for (int i = 0; i < objects; ++i) {
        SceneObject* o = SceneObject::Create("O" + std::to_string(i));
        const float side = (i % 2) ? 1.0f : -1.0f;
        // Even indices go left and odd ones right, each pair sharing a z. Object 7, for example,
        // lands at x = 4.5 (1 + 7 % 5 = 3, times 1.5) and z = 2.4 (7 / 2 = 3, times 0.8). With 300
        // objects the last pair stands at z = 119.2.
        o->transform()->SetLocalPosition({side * static_cast<float>(1 + i % 5) * 1.5f, 0.6f, static_cast<float>(i / 2) * 0.8f});
        o->transform()->SetLocalEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(meshes[i % 8]);
        // Palette and mesh both cycle by eight, so a mesh meets one palette colour only. Every
        // tenth object takes the road material instead, which falls on even mesh indices only.
        // That leaves 8 + 4 = 12 different mesh and material pairs among 300 objects; changing
        // either cycle changes how much there is to batch.
        r->SetSharedMaterial(i % 10 == 0 ? road : palette[static_cast<std::size_t>(i) % palette.size()]);
    }
    SceneObject* ps = SceneObject::Create("Smoke");
    ps->transform()->SetLocalPosition({0, 1, 8});
    auto* p = ps->AddComponent<ParticleSystem>();
    p->maxParticles = 100;
    p->emissionRate = 200;
    p->startLifetime = {2, 2};
    p->startSpeed = {1, 2};
    p->Play();
    // 120 steps of 1/60 s make two seconds, the full startLifetime, run before any timing starts.
    // At 200 particles a second the cap of 100 is the limit, not the emission rate.
    for (int i = 0; i < 120; ++i) p->Simulate(1.0f / 60.0f);

    SceneObject* cam = SceneObject::Create("Camera");
    cam->transform()->SetLocalPosition({0, 6, -6});
    cam->transform()->SetLocalEulerAngles({22, 0, 0});
    return cam->AddComponent<Camera>();
}

// The offscreen driver is chosen before the window is created, and the window comes before the
// renderer that draws into it. Locals are destroyed in reverse order, so renderer and engine go
// while the window still exists. The loop never steps the engine, which keeps game logic out of
// the timing.
void BM_RenderFrame(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    GlWindow::UseOffscreenDriver();
    std::unique_ptr<GlWindow> window;
    try {
        window = GlWindow::Create({"bench", 540, 960, true, false, false});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const glm::ivec2 size = window->drawableSize();
    Input::SetScreenSize(Vector2(size));
    Engine engine;
    Renderer renderer;
    BuildScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        renderer.RenderFrame(size.x, size.y);
        // GL may queue commands and return early; without this wait an iteration could end before
        // its frame is drawn.
        glFinish();
    }
    const RenderStats& s = renderer.stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["particles"] = s.particles;
    state.counters["casters"] = s.shadowCasters;
}
// Wall-clock time decides the iteration count, since the main thread's CPU time would leave out
// work done on other threads.
BENCHMARK(BM_RenderFrame)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// The batching alone, without GL: what the renderer's CPU side costs per pass.
void BM_BuildDrawList(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    // No window is made here, so the screen size is set by hand to the same 540 x 960.
    Input::SetScreenSize({540, 960});
    Engine engine;
    Camera* cam = BuildScene(static_cast<int>(state.range(0)));
    DrawList list;
    for (auto _ : state) {
        list.Build(cam->viewProjectionMatrix(), cam->transform()->position(), -1, DrawList::Purpose::Camera);
        // Keeps the compiler from dropping the built list as an unused result.
        benchmark::DoNotOptimize(list.opaque.data());
    }
    state.counters["batches"] = static_cast<double>(list.opaque.size());
}
BENCHMARK(BM_BuildDrawList)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
