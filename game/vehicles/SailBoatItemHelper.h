#pragma once
#include "engine/core/Component.h"

namespace kitrace {

/// On a loose sail part: half of them lie mirrored, so a pile of sails does not look stamped out.
class SailBoatItemHelper : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    void Awake() override;
};

}  // namespace kitrace
