#pragma once
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/course/Goal.h"

namespace kitrace {

/// The goal after the last stage: the goal line, the podium places and the podium camera
/// pivot. Finishers take the places in the order they arrive while places remain; when the
/// user arrives the race camera glides to the podium view and the sun turns half way round.
class GoalArea : public engine::Component {
public:
    // Editor-set parts of the template.
    engine::Ref<Goal> goal;
    std::vector<engine::Ref<engine::Transform>> podiumPositions;  ///< first place first; the count is the capacity
    engine::Ref<engine::Transform> cameraPivot;                   ///< where the camera settles for the podium view

    // Runtime state.
    int playersOnPodium = 0;  ///< racers placed so far

    bool WantsFrameHooks() const override { return false; }

    /// Puts a finisher on the next free place; false (and nothing done) when the podium is full.
    bool addToPodium(engine::SceneObject* player);

private:
    engine::Task addToPodiumCr(engine::Ref<engine::SceneObject> player);
    engine::Task GlideToPodiumViewCr(engine::Ref<engine::SceneObject> user);
};

}  // namespace kitrace
