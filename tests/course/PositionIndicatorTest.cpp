/*
 * Checks the marker that shows a racer's progress along a bar. A marker is initialized with the
 * bar, the racer's transform, a color and the start and end z; each frame it turns the racer's z
 * into a progress from 0 to 1 and a position along the bar's width. The tests move the racer, step
 * the engine and read both values back.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/course/PositionIndicator.h"

using namespace kitrace;
using engine::SceneObject;
using engine::Vector3;

TEST(CoursePositionIndicator, MarkerSlidesAlongTheBarClampedToItsEnds) {
    engine::Engine e;
    SceneObject* barObject = SceneObject::Create("Bar");
    auto* bar = barObject->AddComponent<engine::RectTransform>();
    bar->sizeDelta = engine::Vector2(600, 40);
    bar->Apply(engine::UiRect{0, 0, 1080, 1920});
    SceneObject* racer = SceneObject::Create("Racer");

    // Progress is the racer's z over the course length, clamped, and x is progress times the bar
    // width of 600: 50 / 200 = 0.25 gives 150, while 260 / 200 = 1.3 is cut to 1 and gives 600. An
    // endZ of 0 leaves no length to divide by and must give 0.
    struct Case { float racerZ; float endZ; float progress; float x; const char* what; };
    const Case cases[] = {
        {-5, 200, 0, 0, "behind the start"},
        {50, 200, 0.25f, 150, "a quarter of the way"},
        {200, 200, 1, 600, "on the goal line"},
        {260, 200, 1, 600, "past the goal"},
        {120, 0, 0, 0, "no course length: the marker never moves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* markerObject = SceneObject::Create("Marker");
        auto* marker = markerObject->AddComponent<PositionIndicator>();
        marker->rectTransform = markerObject->AddComponent<engine::RectTransform>();
        SceneObject* inner = SceneObject::Create("Inner");
        marker->innerImage = inner->AddComponent<engine::Image>();
        marker->initialize(bar, racer->transform(), engine::Color(1, 0.5f, 0, 1), 0, c.endZ);
        // The racer moves after initialize, so the marker has to read the position during the step
        // and not keep the one it was given.
        racer->transform()->SetPosition(Vector3(3, 1, c.racerZ));
        e.Step();
        EXPECT_FLOAT_EQ(marker->currentProgress, c.progress);
        EXPECT_FLOAT_EQ(marker->rectTransform->anchoredPosition.x, c.x);
        EXPECT_FLOAT_EQ(marker->rectTransform->anchoredPosition.y, 0);
        EXPECT_EQ(marker->innerImage->color, engine::Color(1, 0.5f, 0, 1));
    }
}

TEST(CoursePositionIndicator, MarkerStopsWhenItsRacerIsGone) {
    engine::Engine e;
    SceneObject* markerObject = SceneObject::Create("Marker");
    auto* marker = markerObject->AddComponent<PositionIndicator>();
    SceneObject* racer = SceneObject::Create("Racer");
    racer->transform()->SetPosition(Vector3(0, 0, 50));
    // Without a bar, progress must still be worked out: 50 / 100 = 0.5.
    marker->initialize(nullptr, racer->transform(), engine::Color(), 0, 100);
    e.Step();
    EXPECT_FLOAT_EQ(marker->currentProgress, 0.5f);
    engine::Destroy(racer);
    // Two frames, so that the marker also updates after the racer is really gone.
    e.Step(2);
    EXPECT_FLOAT_EQ(marker->currentProgress, 0.5f) << "keeps the last shown progress";
}
