/*
 * Turns the live WorldLabel instances into text boxes on the screen that keep clear of each other.
 * Layout filters the labels by state, layer and depth, projects and measures the rest, and passes
 * their boxes to Stack, which moves overlapping ones upward. Boxes and centres are matched by
 * index, so the sort by depth has to wait until the centres are written back.
 */
#include "engine/render/LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/InstanceList.h"
#include "engine/render/WorldLabel.h"
#include "engine/render/WorldLabelCover.h"

namespace engine {

// Compares doubled distances to avoid halving the sizes: widths 100 and 60 with gap 6 overlap
// while the centres are less than 86 apart. The test is strict, so boxes exactly gap apart count
// as clear, which is the spacing Stack leaves.
bool LabelLayout::Box::Overlaps(const Box& other, float gap) const {
    return std::abs(center.x - other.center.x) * 2.0f < size.x + other.size.x + gap * 2.0f &&
           std::abs(center.y - other.center.y) * 2.0f < size.y + other.size.y + gap * 2.0f;
}

// Sorts indices rather than boxes, so each result lands at its input's position. Three boxes of
// height 20 on one spot at y 100, with gap 6, end at 100, 126 and 152; the third is moved twice.
std::vector<Vector2> LabelLayout::Stack(const std::vector<Box>& boxes, float gap) {
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so boxes with equal centres keep their input order and do not swap places between
    // frames.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (boxes[a].center.y != boxes[b].center.y) return boxes[a].center.y < boxes[b].center.y;
        return boxes[a].center.x < boxes[b].center.x;
    });
    std::vector<Box> placed;
    std::vector<Vector2> result(boxes.size());
    for (std::size_t i : order) {
        Box box = boxes[i];
        // Each move goes up past one box, so this ends after at most as many moves as boxes.
        for (std::size_t moves = 0; moves <= placed.size(); ++moves) {
            const auto hit = std::find_if(placed.begin(), placed.end(), [&](const Box& p) { return box.Overlaps(p, gap); });
            if (hit == placed.end()) break;
            box.center.y = hit->center.y + (hit->size.y + box.size.y) * 0.5f + gap;
        }
        placed.push_back(box);
        result[i] = box.center;
    }
    return result;
}

std::vector<LabelLayout::Placed> LabelLayout::Layout(const Camera& camera, const Font& font) {
    std::vector<Placed> placed;
    if (WorldLabelCover::AnyUp()) return placed;
    const Rect view = camera.pixelRect();
    const float screenScale = camera.targetSize().x / 1080.0f;
    for (WorldLabel* l : InstanceList<WorldLabel>::Items()) {
        if (!l->isActiveAndEnabled() || l->text.empty()) continue;
        // The mask with 31 keeps the shift within the 32 bits of an int.
        if (!(camera.cullingMask & (1 << (l->sceneObject()->layer & 31)))) continue;
        const Vector3 s = camera.WorldToScreenPoint(l->worldAnchor());
        // Depth at or below the near plane includes points behind the camera, which would
        // otherwise project to a false place on the screen.
        if (s.z <= camera.nearClipPlane || s.z > l->maxDistance) continue;
        Placed p;
        p.label = l;
        p.depth = s.z;
        p.anchor = Vector2(s.x - view.x, s.y - view.y);
        // Font sizes are for a target 1080 pixels wide: size 50 becomes 25 at width 540, while
        // size 30 would be 15 and is raised to 20.
        const float height = std::max(l->fontSize * screenScale, kMinPixelHeight);
        p.scale = height / font.bakedSize();
        p.box.size = Vector2(font.Measure(l->text) * p.scale, height);
        p.box.center = p.anchor;
        placed.push_back(p);
    }
    std::vector<Box> boxes;
    for (const Placed& p : placed) boxes.push_back(p.box);
    // The gap is 6 pixels at width 1080 and 3 at 540; below width 360 it stays at 2.
    const std::vector<Vector2> centres = Stack(boxes, std::max(2.0f, 6.0f * screenScale));
    for (std::size_t i = 0; i < placed.size(); ++i) placed[i].box.center = centres[i];
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.depth > b.depth; });
    return placed;
}

}  // namespace engine
