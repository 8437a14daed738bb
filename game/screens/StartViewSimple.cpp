#include "game/screens/StartViewSimple.h"

#include "engine/core/Reflect.h"

namespace kitrace {

void StartViewSimple::Start() {
    // Not from Awake: the hand on a child has not woken yet then, and its tasks need it awake.
    if (tutorialHand) tutorialHand->StartShowingHand(false, 0);
}

void StartViewSimple::StartButtonClicked() {
    // The first drag has begun: the hint fades at once rather than with the screen.
    if (tutorialHand) tutorialHand->StopShowingHand();
    StartView::StartButtonClicked();
}

}  // namespace kitrace

using kitrace::StartViewSimple;
ENGINE_COMPONENT(StartViewSimple, kitrace::StartView) { b.Field("tutorialHand", &StartViewSimple::tutorialHand); }
