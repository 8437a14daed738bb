#pragma once
#include "engine/core/Component.h"

namespace kitrace {

/// The turning ground marker around the user's vehicle under assembly.
class CarArea : public engine::Component {
public:
    float rotateSpeed = 10.0f;  ///< degrees per second about the marker's own z axis

    void Update() override;
};

}  // namespace kitrace
