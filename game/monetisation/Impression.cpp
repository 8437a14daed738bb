/*
 * Sends its event from the enable hook, with sort and position filled in through the registered
 * fields, so one component serves different screens.
 */
#include "game/monetisation/Impression.h"

#include "engine/core/Reflect.h"
#include "game/publisher/NimblyAnalyticsManager.h"

namespace kitrace {

void Impression::OnEnable() { NimblyAnalyticsManager::DesignEvent(NimblyLogType::NimblySdk, sort, "impression", position, false, ""); }

}  // namespace kitrace

using kitrace::Impression;
ENGINE_COMPONENT(Impression, engine::Component) { b.Field("sort", &Impression::sort).Field("position", &Impression::position); }
