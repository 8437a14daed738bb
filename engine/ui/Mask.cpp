/*
 * Registers the mask's one setting for reflection; no clipping happens here.
 */
#include "engine/ui/Mask.h"

#include "engine/core/Reflect.h"

namespace engine {

ENGINE_COMPONENT(Mask, Component) { b.Field("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace engine
