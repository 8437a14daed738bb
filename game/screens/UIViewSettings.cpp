/*
 * Registers the list of screen templates under the name "uiViews".
 */
#include "game/screens/UIViewSettings.h"

#include "engine/core/Reflect.h"

namespace OstraModules::UI {

ENGINE_RECORD(UIViewSettings) { b.Field("uiViews", &UIViewSettings::uiViews); }

}  // namespace OstraModules::UI
