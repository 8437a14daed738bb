#pragma once
#include "engine/core/Component.h"

namespace kitrace {

/// Hosts frame tasks and nothing else, so a group of them can be stopped at once with
/// StopAllTasks without touching the component that owns the logic.
class RoutineController : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
};

}  // namespace kitrace
