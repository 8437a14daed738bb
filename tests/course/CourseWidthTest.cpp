/*
 * Checks how wide a course gets for its field and how a road piece is stretched to a new width.
 * The first test covers the width rule; the second widens one piece in place and compares its
 * parts with hand-worked positions and scales.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/race/CourseWidth.h"

using namespace kitrace;
using engine::SceneObject;
using engine::Vector3;

TEST(CourseWidthFor, TheAuthoredRoadUntilTheLanesGetNarrowerThanTheWidestVehicle) {
    struct Case { int racers; float width; };
    // The expected widths follow 3.2 * (racers + 1), with the authored 20 as the floor: 5 racers
    // need 19.2 and keep 20, 6 need 22.4, 64 need 208.
    const Case cases[] = {{1, 20}, {4, 20}, {5, 20}, {6, 22.4f}, {16, 54.4f}, {64, 208}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(CourseWidth::For(c.racers, 20), c.width) << c.racers << " racers";
    EXPECT_FLOAT_EQ(CourseWidth::For(64, 300), 300) << "a road already wide enough stays";
}

// A piece authored 20 wide, widened to 60: what spans the road stretches, what stands at its
// edges moves out by the 20 units each side gained, the middle keeps its authored obstacles.
TEST(CourseWidthWiden, SpanningPartsStretchEdgePartsMoveOutAndTheMiddleStaysAsAuthored) {
    engine::Engine e;
    SceneObject* piece = SceneObject::Create("Piece");
    struct Case { const char* name; Vector3 position; Vector3 scale; bool solid; Vector3 wantPosition; Vector3 wantScale; };
    // Half of the added 40 goes to each side: the kerb moves from -10.2 to -30.2, the post from
    // 10.6 to 30.6. The ramp's negative width grows to -60, so its mirroring survives.
    const Case cases[] = {
        {"Road", {0, -0.5f, 15}, {20, 1, 30}, true, {0, -0.5f, 15}, {60, 1, 30}},
        {"Mirrored ramp", {0, 1, 27}, {-20, 2, 10}, true, {0, 1, 27}, {-60, 2, 10}},
        {"Kerb left", {-10.2f, 0.1f, 15}, {0.4f, 0.2f, 30}, false, {-30.2f, 0.1f, 15}, {0.4f, 0.2f, 30}},
        {"Post right", {10.6f, 1.5f, 8}, {0.6f, 3, 0.6f}, true, {30.6f, 1.5f, 8}, {0.6f, 3, 0.6f}},
        {"Block", {-5, 1, 8}, {4, 2, 2}, true, {-5, 1, 8}, {4, 2, 2}},
        {"Podium", {0, 0.9f, 24}, {4, 1.8f, 4}, true, {0, 0.9f, 24}, {4, 1.8f, 4}},
    };
    std::vector<SceneObject*> parts;
    for (const Case& c : cases) {
        SceneObject* o = SceneObject::Create(c.name, piece->transform());
        o->transform()->SetLocalPosition(c.position);
        o->transform()->SetLocalScale(c.scale);
        if (c.solid) o->AddComponent<engine::BoxCollider>();
        parts.push_back(o);
    }
    // A plain group (the water strip) is looked into; a solid one is a part of its own.
    SceneObject* group = SceneObject::Create("Water", piece->transform());
    SceneObject* surface = SceneObject::Create("Surface", group->transform());
    surface->transform()->SetLocalScale(Vector3(20, 0.6f, 12));

    // Equal widths have to be a no-op; checked first, while the parts still have their authored
    // values.
    CourseWidth::Widen(*piece->transform(), 20, 20);
    for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i]->transform()->localScale(), cases[i].scale) << "same width: untouched";

    CourseWidth::Widen(*piece->transform(), 20, 60);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Vector3 p = parts[i]->transform()->localPosition();
        const Vector3 s = parts[i]->transform()->localScale();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_FLOAT_EQ(p[axis], cases[i].wantPosition[axis]);
            EXPECT_FLOAT_EQ(s[axis], cases[i].wantScale[axis]);
        }
    }
    // The surface is stretched inside its group and the group keeps scale 1; stretching both would
    // give 20 * 3 * 3 = 180.
    EXPECT_FLOAT_EQ(surface->transform()->localScale().x, 60);
    EXPECT_FLOAT_EQ(group->transform()->localScale().x, 1);
}
