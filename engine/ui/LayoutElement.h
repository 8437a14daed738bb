#pragma once
#include "engine/core/Component.h"

namespace engine {

/// Overrides what layout groups and size fitters think of an element's size.
class LayoutElement : public Component {
public:
    bool WantsFrameHooks() const override { return false; }
    bool ignoreLayout = false;     ///< the parent's layout group leaves this element alone
    float preferredWidth = -1;     ///< canvas units; -1 leaves it to the element
    float preferredHeight = -1;
    float flexibleWidth = -1;      ///< share of the spare room (-1 none)
    float flexibleHeight = -1;
};

}  // namespace engine
