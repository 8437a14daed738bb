#include "app/LocationLookup.h"

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/modes/VipController.h"

namespace kitrace {

int RunLocationLookup(std::FILE* out) {
    engine::Engine engine;
    engine::SceneObject* host = engine.CreateObject("VipController");
    VipController* vip = host->AddComponent<VipController>();
    const engine::TaskHandle lookUp = vip->StartTask(vip->GetUserLocation());
    // Game time runs frame by frame as in the game; the pause only keeps the waits for the
    // network from spinning a core.
    while (lookUp.IsRunning()) {
        engine.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const UserLocation place = vip->userLocation.value_or(UserLocation{});
    std::fprintf(out, "city=%s country=%s source=%s\n", place.city.value_or("").c_str(), place.country.value_or("").c_str(),
                 vip->userLocationSource.c_str());
    return 0;
}

}  // namespace kitrace
