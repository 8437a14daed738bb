#pragma once
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine {

class Camera;
class Font;
class WorldLabel;

/// Where the world labels a camera sees go on the screen. Labels that would overlap are
/// stacked: a label meeting one placed before it moves up to sit just above it, so a racer's
/// name and its vehicle's counter read one over the other and names side by side stay apart.
class LabelLayout {
public:
    /// A label's box in viewport pixels (y up, origin at the bottom left of the camera's view).
    struct Box {
        Vector2 center;
        Vector2 size;
        bool Overlaps(const Box& other, float gap) const;
    };
    struct Placed {
        const WorldLabel* label = nullptr;
        Box box;            ///< after stacking
        Vector2 anchor;     ///< the projected anchor, viewport pixels
        float depth = 0;    ///< distance along the view
        float scale = 1;    ///< font pixels per baked pixel
    };

    /// Smallest text height in screen pixels: names stay legible on small screens.
    static constexpr float kMinPixelHeight = 20.0f;

    /// Stacks boxes in order: lower anchors first (then left to right); each later box moves up
    /// past every placed box it overlaps by less than gap. Returns the new centres.
    static std::vector<Vector2> Stack(const std::vector<Box>& boxes, float gap);

    /// The labels camera sees, far first, each measured with font and stacked; none while a
    /// WorldLabelCover is up.
    static std::vector<Placed> Layout(const Camera& camera, const Font& font);
};

}  // namespace engine
