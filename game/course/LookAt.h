#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace kitrace {

/// Keeps itself a fixed distance ahead of a target along the course, facing back at it; where
/// the target is gone it stays where it last was.
class LookAt : public engine::Component {
public:
    engine::Ref<engine::SceneObject> lookAtTarget;  ///< editor-set
    float ahead = 23.0f;                            ///< units along +z in front of the target

    void Update() override;
};

}  // namespace kitrace
