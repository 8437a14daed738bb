/*
 * Fires the nod trigger on the animator found in Awake at random gaps, in an endless task that
 * OnEnable starts and OnDisable stops.
 */
#include "game/modes/VipCharacter.h"

#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace kitrace {

void VipCharacter::Awake() { animator = GetComponentInChildren<engine::Animator>(true); }

void VipCharacter::OnEnable() { StartTask(NodCr()); }

void VipCharacter::OnDisable() { StopAllTasks(); }

engine::Task VipCharacter::NodCr() {
    for (;;) {
        // The wait comes first, so enabling does not nod at once; each gap is drawn anew.
        co_await engine::WaitForSeconds(engine::RandomStreams::Get("vip.nod").Range(kMinNodGapSeconds, kMaxNodGapSeconds));
        ++nods;
        if (animator) animator->SetTrigger(kNodTrigger);
    }
}

}  // namespace kitrace

using kitrace::VipCharacter;
ENGINE_COMPONENT(VipCharacter, engine::Component) {}
