#include "game/screens/StartViewSimple.h"

#include "engine/core/Reflect.h"

using kitrace::StartViewSimple;
ENGINE_COMPONENT(StartViewSimple, kitrace::StartView) {}
