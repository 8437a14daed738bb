/*
 * Builds the analytics object from its template and publishes it through Instance, which is set
 * only once the component has been found.
 */
#include "game/monetisation/AnalyticsController.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace kitrace {

AnalyticsController* AnalyticsController::Create() {
    engine::SceneObject* o = engine::InstantiateByName("templates/AnalyticsController");
    auto* controller = o ? o->GetComponent<AnalyticsController>() : nullptr;
    // A null copy and a copy without the component end here alike, with Instance still unchanged.
    if (!controller) throw engine::AssetError("templates/AnalyticsController.json", "/components", "an AnalyticsController component");
    engine::DontDestroyOnLoad(o);
    Instance = controller;
    return controller;
}

}  // namespace kitrace

using kitrace::AnalyticsController;
ENGINE_COMPONENT(AnalyticsController, engine::Component) {}
