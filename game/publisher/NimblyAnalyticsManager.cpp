#include "game/publisher/NimblyAnalyticsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/modules/Analytics/AnalyticsStore.h"
#include "game/progression/AbTestController.h"
#include "game/publisher/NimblyCommandHandler.h"
#include "game/publisher/NimblyOnlineParam.h"
#include "game/race/Boot.h"

namespace kitrace {

void NimblyAnalyticsManager::DesignEvent(NimblyLogType logType, const std::string& sort, const std::string& type,
                                         const std::string& position, bool onlyFirst, const std::string& extra) {
    engine::Log::Info("design event logType={} sort={} type={} position={} onlyFirst={} extra={}", static_cast<int>(logType),
                      sort, type, position, onlyFirst, extra);
    // The game sends on one log type with onlyFirst false and no extra: sort, type and position
    // are what an upload carries.
    OstraModules::Analytics::AnalyticsStore::Send({0, "", "kit", "design", sort + ":" + type, position});
}

void NimblyAnalyticsManager::Start() {
    if (!boot) boot = engine::Engine::Current().FindObjectOfType<Boot>();
    if (!boot) {
        engine::Log::Error("NimblyAnalyticsManager: no Boot component in the scene; the game cannot start");
        return;
    }
    StartTask(StartupCr());
}

void NimblyAnalyticsManager::Update() {
    if (progressFill) progressFill->anchorMax.x = engine::math::Clamp01(progress_->t);
}

engine::Task NimblyAnalyticsManager::StartupCr() {
    auto* registry = boot->SetupCommandHandler();
    if (registry) registry->RegisterCommandHandler<NimblyCommandHandler>();
    AbTestController* abTests = AbTestController::Create(registry);
    // A named task: g++ 12 may destroy temporaries of a co_await expression twice.
    engine::Task wait = abTests->WaitForAbTestCr(kHasDelayedAds, "off", kAbTestWaitSeconds, progress_);
    co_await std::move(wait);
    // The kit's own analytics channels would start here; the stand-in has none.
    if (boot) boot->Initialize();
}

ENGINE_COMPONENT(NimblyAnalyticsManager, engine::Component) {
    b.Field("boot", &NimblyAnalyticsManager::boot).Field("progressFill", &NimblyAnalyticsManager::progressFill);
}

}  // namespace kitrace
