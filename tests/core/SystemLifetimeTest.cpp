// Systems and the engine may go in either order: neither reaches the other once it is gone
// (under AddressSanitizer a wrong order shows as a use after free).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

class ProbeSystem : public EngineSystem {
public:
    int frames = 0;
    void BeginFrame() override { ++frames; }
};

/// Looks for the system while the engine tears its objects down, as screens and input users do.
class LooksForSystemOnDestroy : public Component {
public:
    static inline int lookups = 0, found = 0;
    void OnDestroy() override {
        ++lookups;
        if (Engine::Current().GetSystem<ProbeSystem>()) ++found;
    }
};

}  // namespace

TEST(CoreSystemLifetime, ASystemDestroyedBeforeTheEngineLeavesIt) {
    LooksForSystemOnDestroy::lookups = LooksForSystemOnDestroy::found = 0;
    auto engine = std::make_unique<Engine>();
    auto system = std::make_unique<ProbeSystem>();
    engine->AddSystem(system.get());
    engine->CreateObject("Screen")->AddComponent<LooksForSystemOnDestroy>();
    engine->Step();
    EXPECT_EQ(system->frames, 1);
    EXPECT_EQ(engine->GetSystem<ProbeSystem>(), system.get());
    // The order of an early return: the system (declared after the engine) goes first.
    system.reset();
    EXPECT_EQ(engine->GetSystem<ProbeSystem>(), nullptr);
    EXPECT_NO_THROW(engine->Step());
    engine.reset();
    EXPECT_EQ(LooksForSystemOnDestroy::lookups, 1);
    EXPECT_EQ(LooksForSystemOnDestroy::found, 0);
}

TEST(CoreSystemLifetime, AnEngineDestroyedBeforeItsSystemLetsGoOfIt) {
    auto system = std::make_unique<ProbeSystem>();
    {
        Engine engine;
        engine.AddSystem(system.get());
        engine.Step();
    }
    // The next engine does not inherit it, and the system's end touches no dead engine.
    Engine next;
    EXPECT_EQ(next.GetSystem<ProbeSystem>(), nullptr);
    next.AddSystem(system.get());
    next.Step();
    EXPECT_EQ(system->frames, 2);
    system.reset();
    EXPECT_EQ(next.GetSystem<ProbeSystem>(), nullptr);
}
