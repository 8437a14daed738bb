#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace kitrace {

/// Keeps the analytics service's scene object (the "AnalyticsController" template) for the
/// whole run. The events themselves go through EventLogger and the kit's DesignEvent.
class AnalyticsController : public engine::Component {
public:
    static inline engine::Ref<AnalyticsController> Instance;

    bool WantsFrameHooks() const override { return false; }

    /// Copies templates/AnalyticsController, keeps it across scene loads and sets Instance.
    static AnalyticsController* Create();
};

}  // namespace kitrace
