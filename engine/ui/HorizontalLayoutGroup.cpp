/*
 * Registers the row group, adding no fields to its base.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/Reflect.h"

namespace engine {

ENGINE_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}

}  // namespace engine
