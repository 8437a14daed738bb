#pragma once
#include <string>

#include "engine/core/Component.h"

namespace kitrace {

/// Sends the kit event (sort, "impression", position) each time its object is enabled.
class Impression : public engine::Component {
public:
    std::string sort;
    std::string position;

    bool WantsFrameHooks() const override { return false; }
    void OnEnable() override;
};

}  // namespace kitrace
