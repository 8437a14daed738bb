/*
 * Registers the library's list of hand scripts under the name "handAnimations".
 */
#include "game/screens/TutorialHandAnimationDatabase.h"

#include "engine/core/Reflect.h"

using kitrace::TutorialHandAnimationDatabase;
ENGINE_RECORD(TutorialHandAnimationDatabase) { b.Field("handAnimations", &TutorialHandAnimationDatabase::handAnimations); }
