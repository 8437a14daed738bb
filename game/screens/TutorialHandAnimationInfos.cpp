/*
 * Describes hand scripts to the reflection layer: the step kinds by name, the fields of one step,
 * and the script as a list of steps.
 */
#include "game/screens/TutorialHandAnimationInfos.h"

#include "engine/core/Reflect.h"

using kitrace::TutorialHandActionType;
using kitrace::TutorialHandAnimationInfo;
using kitrace::TutorialHandAnimationInfos;

// A new kind needs an entry here and a case in TutorialHand::Animate, which passes over kinds it
// does not know.
ENGINE_ENUM(TutorialHandActionType, {{TutorialHandActionType::Press, "Press"},
                                     {TutorialHandActionType::Release, "Release"},
                                     {TutorialHandActionType::Wait, "Wait"},
                                     {TutorialHandActionType::CustomAnimation, "CustomAnimation"},
                                     {TutorialHandActionType::Move, "Move"}})

ENGINE_RECORD(TutorialHandAnimationInfo) {
    // Wait reads duration; CustomAnimation also triggerName; Move reads duration, localPosition
    // and curve.
    b.Field("type", &TutorialHandAnimationInfo::type)
        .Field("duration", &TutorialHandAnimationInfo::duration)
        .Field("triggerName", &TutorialHandAnimationInfo::triggerName)
        .Field("localPosition", &TutorialHandAnimationInfo::localPosition)
        .Field("curve", &TutorialHandAnimationInfo::curve);
}

ENGINE_RECORD(TutorialHandAnimationInfos) { b.Field("infos", &TutorialHandAnimationInfos::infos); }
