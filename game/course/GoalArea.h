#pragma once
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/course/Goal.h"

namespace kitrace {

/// The race camera's glide from the race view to the podium view: along the goal area, bowed up
/// and to one side, turning to face the podium early and settling into the pivot's framing.
struct PodiumGlide {
    engine::Vector3 from{0, 0, 0};
    engine::Quaternion fromRotation{1, 0, 0, 0};
    engine::Vector3 to{0, 0, 0};
    engine::Quaternion toRotation{1, 0, 0, 0};
    engine::Vector3 lookAt{0, 0, 0};   ///< the podium's top
    float centreX = 0.0f;              ///< the goal area's middle across the course
    float swing = 6.0f;                ///< units from the middle the glide bows out to (the floor is 20 wide)
    float lift = 4.0f;                 ///< units the glide bows up

    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    /// The pose at eased progress e (0 start, 1 end).
    Pose At(float e) const;
    static const engine::AnimationCurve& Ease();
};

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
    engine::Vector3 PodiumLookPoint(float x) const;
};

}  // namespace kitrace
