#pragma once
#include "engine/core/Component.h"

namespace kitrace {

/// An element that does not belong on this platform: it switches its object off whenever it
/// is switched on.
class AndroidHide : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    void OnEnable() override;
};

}  // namespace kitrace
