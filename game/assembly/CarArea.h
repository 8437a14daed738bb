#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace kitrace {

/// A turning (and, when asked, bobbing) marker of the user's vehicle under assembly: the ring on
/// the ground round it and the pointer over it.
class CarArea : public engine::Component {
public:
    float rotateSpeed = 10.0f;  ///< degrees per second about the marker's own z axis
    float bobHeight = 0.0f;     ///< units the marker rises and falls along its parent's y
    float bobRate = 1.0f;       ///< bobs per second

    void Awake() override;
    void Update() override;

private:
    engine::Vector3 rest_{0, 0, 0};
    float time_ = 0.0f;
};

}  // namespace kitrace
