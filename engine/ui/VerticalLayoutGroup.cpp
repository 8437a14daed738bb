/*
 * Registers the component under its base class, with no fields of its own.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/Reflect.h"

namespace engine {

ENGINE_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}

}  // namespace engine
