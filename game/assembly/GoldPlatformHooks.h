#pragma once
#include <functional>

namespace engine {
class SceneObject;
}

namespace kitrace {

class AssembleArea;

/// Seams to the gold-item service, which builds on the assembly areas and fills these in when
/// it starts. Unset, areas simply have no gold platforms.
struct GoldPlatformHooks {
    /// Copies the stage's platform set into the area and calls AddGoldItemPlatform for each
    /// platform; runs inside Initialize, before the parts are scattered.
    std::function<void(AssembleArea& area)> install;
    /// Starts a platform's spawner (a platform already running ignores it).
    std::function<void(engine::SceneObject& platform)> enableSpawner;

    static GoldPlatformHooks& Get() {
        static GoldPlatformHooks hooks;
        return hooks;
    }
};

}  // namespace kitrace
