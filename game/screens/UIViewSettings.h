#pragma once
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Template.h"

namespace OstraModules::UI {

/// The screens the game can open: one template per view class, its root carrying the view.
/// Loaded by name ("data/UIViewSettings").
struct UIViewSettings : engine::DataAsset {
    std::vector<engine::TemplateRef> uiViews;
};

}  // namespace OstraModules::UI
