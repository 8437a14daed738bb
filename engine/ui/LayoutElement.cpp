/*
 * Registers the size overrides by name for reflection; they are plain data, read in
 * LayoutGroup.cpp when children are collected and measured.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/Reflect.h"

namespace engine {

ENGINE_COMPONENT(LayoutElement, Component) {
    b.Field("ignoreLayout", &LayoutElement::ignoreLayout).Field("preferredWidth", &LayoutElement::preferredWidth);
    b.Field("preferredHeight", &LayoutElement::preferredHeight).Field("flexibleWidth", &LayoutElement::flexibleWidth);
    b.Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

}  // namespace engine
