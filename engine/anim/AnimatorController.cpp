/*
 * Looks up states by name or by trigger and registers the controller's records for loading. Both
 * lookups return an index into `states`, or -1 when nothing matches, and the first match wins when
 * several states share a name or trigger. Indices follow the list order, so they hold only while
 * `states` keeps its order.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Reflect.h"

namespace engine {

int AnimatorController::FindState(const std::string& stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindTrigger(const std::string& triggerName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        // A trigger of its own replaces the name here: a state "Run" with trigger "Go" answers to
        // "Go" and not to "Run".
        const std::string& t = states[i].trigger.empty() ? states[i].name : states[i].trigger;
        if (t == triggerName) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine

using engine::AnimatorController;
using engine::AnimatorLayer;
using engine::AnimatorState;
ENGINE_RECORD(AnimatorState) {
    b.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("layer", &AnimatorState::layer)
        .Field("trigger", &AnimatorState::trigger)
        .Field("fade", &AnimatorState::fade).Range(0, 60)
        .Field("next", &AnimatorState::next)
        .Field("speed", &AnimatorState::speed).Range(0, 100);
}
ENGINE_RECORD(AnimatorLayer) {
    b.Field("name", &AnimatorLayer::name)
        .Field("defaultState", &AnimatorLayer::defaultState)
        .Field("defaultWeight", &AnimatorLayer::defaultWeight).Range(0, 1);
}
ENGINE_RECORD(AnimatorController) {
    b.Field("layers", &AnimatorController::layers).Field("states", &AnimatorController::states);
}
