/*
 * Registers a component that has no behaviour of its own.
 */
#include "game/monetisation/AndroidCNHide.h"

#include "engine/core/Reflect.h"

using kitrace::AndroidCNHide;
ENGINE_COMPONENT(AndroidCNHide, engine::Component) {}
