#pragma once
#include "engine/core/Component.h"

namespace engine {

class RectTransform;

/// Sizes its own rectangle to its content's preferred size (a layout group's children,
/// a text's lines), per axis. Typical use: the content of a scroll view.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    bool WantsFrameHooks() const override { return false; }

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    /// Applies the fit; true when the size changed.
    bool Fit(RectTransform& self) const;
};

}  // namespace engine
