/*
 * Three shared flags decide the one frame on which TakeSettled returns true; it clears the work
 * flag on each call, so painting must report again.
 */
#include "engine/ui/ScreenSettle.h"

namespace engine {

namespace {
bool shown = false, settled = false, workLeft = false;
}  // namespace

void ScreenSettle::FirstScreenShown() { shown = true; }

void ScreenSettle::PaintLeftWork() { workLeft = true; }

bool ScreenSettle::TakeSettled() {
    const bool now = shown && !settled && !workLeft;
    workLeft = false;
    if (now) settled = true;
    return now;
}

void ScreenSettle::Reset() { shown = settled = workLeft = false; }

}  // namespace engine
