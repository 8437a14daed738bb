/*
 * Tracks live covers in a shared instance list, from construction to destruction, and scans it to
 * tell whether one is in effect.
 */
#include "engine/render/WorldLabelCover.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/render/InstanceList.h"

namespace engine {

ENGINE_COMPONENT(WorldLabelCover, Component) {}

WorldLabelCover::WorldLabelCover() { InstanceList<WorldLabelCover>::Add(this); }
WorldLabelCover::~WorldLabelCover() { InstanceList<WorldLabelCover>::Remove(this); }

// Computed afresh on each call, so toggling a cover needs no notification; an empty list gives
// false.
bool WorldLabelCover::AnyUp() {
    const auto& covers = InstanceList<WorldLabelCover>::Items();
    return std::any_of(covers.begin(), covers.end(),
                       [](const WorldLabelCover* c) { return c->isActiveAndEnabled(); });
}

}  // namespace engine
