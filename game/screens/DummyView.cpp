/*
 * Registers an empty view type that adds nothing to UIView.
 */
#include "game/screens/DummyView.h"

#include "engine/core/Reflect.h"

namespace OstraModules::UI {

ENGINE_COMPONENT(DummyView, UIView) {}

}  // namespace OstraModules::UI
