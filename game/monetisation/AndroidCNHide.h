#pragma once
#include "engine/core/Component.h"

namespace kitrace {

/// Hides its element only in the builds for one regional store; in ours it stays visible.
class AndroidCNHide : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
};

}  // namespace kitrace
