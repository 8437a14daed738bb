#pragma once
#include "engine/core/Transform.h"

namespace kitrace {

/// How wide a level is laid out for its field. The pieces are authored for a road of a few
/// racers; a larger field gets a wider course, so every racer has a lane its vehicle fits in and
/// its own parking spot. The middle of the course (the user's lane) stays as authored: pieces
/// that span the road stretch across, pieces at its edges move out, the rest keep their place.
class CourseWidth {
public:
    static constexpr float minLaneWidth = 3.2f;  ///< units per lane; the widest vehicle is 3.1

    /// The course width for a field of `racers` on a road authored `authoredWidth` units wide.
    static float For(int racers, float authoredWidth);
    /// Widens a copy of an authored piece (an area, a road piece, the goal) laid out for
    /// `authoredWidth` to `width`; nothing changes when they are equal.
    static void Widen(engine::Transform& piece, float authoredWidth, float width);
};

}  // namespace kitrace
