#pragma once
#include "engine/core/Component.h"

namespace engine {

/// On a screen that covers the world (a win screen, an offer, a popup): while it is active and
/// enabled no world label draws. The world behind a shade may show dimmed, but names and
/// counters drawn under a screen's title read as part of it.
///
///     { "type": "WorldLabelCover" }
class WorldLabelCover : public Component {
public:
    WorldLabelCover();
    ~WorldLabelCover() override;
    bool WantsFrameHooks() const override { return false; }

    /// Whether any cover is up now.
    static bool AnyUp();
};

}  // namespace engine
