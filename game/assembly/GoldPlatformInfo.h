#pragma once
#include "engine/core/Template.h"
#include "game/assembly/GoldPlatformType.h"

namespace kitrace {

/// One gold platform set: the kind a stage names and the template that builds it.
struct GoldPlatformInfo {
    GoldPlatformType platformType = GoldPlatformType::None;
    engine::TemplateRef goldItemPlatformParentTemplate;  ///< root carries a GoldItemPlatformParent
};

}  // namespace kitrace
