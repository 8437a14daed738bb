#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/assembly/CarArea.h"
#include "game/course/MovingWall.h"
#include "game/course/ObstacleMover.h"
#include "game/course/ObstacleRotator.h"
#include "game/course/ObstacleRotatorUpdater.h"

using namespace kitrace;
using engine::SceneObject;
using engine::Vector3;

namespace {

/// Angle in degrees of the rotation that takes a to b.
float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
    const double d = std::min(1.0, std::abs(double(a.w) * b.w + double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z));
    return static_cast<float>(2.0 * std::acos(d) * 180.0 / 3.14159265358979);
}

class CourseObstacles : public ::testing::Test {
protected:
    /// An obstacle whose fields are set before it wakes, as a template copy's are.
    template <class T, class Setup>
    T* Make(const char* name, Setup setup) {
        SceneObject* o = SceneObject::Create(name);
        o->SetActive(false);
        T* c = o->AddComponent<T>();
        setup(*c);
        o->SetActive(true);
        return c;
    }
    /// Steps until `seconds` of game time have passed since the obstacles woke.
    void RunTo(double seconds) {
        while (frames_ < std::lround(seconds * 60.0)) {
            engine.Step();
            ++frames_;
        }
    }

    engine::Engine engine;
    long frames_ = 0;
};

}  // namespace

// A mover and a rotator on the same timeline: 0.5 s before the first move, 1 s per move, 2 s of
// rest at each end. Samples sit between the turning points, a few frames clear of them.
TEST_F(CourseObstacles, MoverAndRotatorFollowTheRestMoveRestTimeline) {
    auto* mover = Make<ObstacleMover>("Block", [](ObstacleMover& m) {
        m.endLocalPosition = Vector3(10, 0, 0);
        m.duration = 1;
        m.waitDuration = 2;
        m.timeOffset = 0.5f;
    });
    auto* rotator = Make<ObstacleRotator>("Bar", [](ObstacleRotator& r) {
        r.endRotation = Vector3(0, 90, 0);
        r.duration = 1;
        r.waitDuration = 2;
        r.timeOffset = 0.5f;
    });
    struct Sample { double t; float x; float turned; bool moving; const char* what; };
    const Sample samples[] = {
        {0.45, 0, 0, false, "still at the start during the offset"},
        {1.0, 5, 45, true, "half way out"},
        {1.6, 10, 90, false, "arrived at the end"},
        {3.4, 10, 90, false, "still resting at the end"},
        {4.0, 5, 45, true, "half way back"},
        {4.6, 0, 0, false, "back at the start"},
        {6.4, 0, 0, false, "still resting at the start"},
        {7.0, 5, 45, true, "out again"},
    };
    const engine::Quaternion start(1, 0, 0, 0);
    for (const Sample& s : samples) {
        RunTo(s.t);
        SCOPED_TRACE(testing::Message() << s.what << " at " << s.t << " s");
        // A moving obstacle may be a frame or two off the half-way mark; a resting one is exact.
        EXPECT_NEAR(mover->transform()->localPosition().x, s.x, s.moving ? 0.6f : 1e-3f);
        EXPECT_NEAR(AngleBetween(rotator->transform()->localRotation(), start), s.turned, s.moving ? 6.0f : 0.1f);
    }
}

// Each leg starts from where the obstacle is, not from where the last leg ended.
TEST_F(CourseObstacles, LegsStartFromWhereSomethingElseLeftTheObstacle) {
    auto* mover = Make<ObstacleMover>("Block", [](ObstacleMover& m) {
        m.endLocalPosition = Vector3(10, 0, 0);
        m.duration = 1;
        m.waitDuration = 2;
    });
    auto* rotator = Make<ObstacleRotator>("Bar", [](ObstacleRotator& r) {
        r.endRotation = Vector3(0, 90, 0);
        r.duration = 1;
        r.waitDuration = 2;
    });
    RunTo(2.0);  // resting at the far end
    mover->transform()->SetLocalPosition(Vector3(20, 0, 0));
    rotator->transform()->SetLocalEulerAngles(Vector3(0, 180, 0));
    RunTo(3.5);  // half way back
    EXPECT_NEAR(mover->transform()->localPosition().x, 10, 1.2f) << "from 20 towards the stored start 0";
    EXPECT_NEAR(AngleBetween(rotator->transform()->localRotation(), engine::Quaternion(1, 0, 0, 0)), 90, 11)
        << "from 180 back towards no turn";
    RunTo(4.6);
    EXPECT_NEAR(mover->transform()->localPosition().x, 0, 1e-3f);
    EXPECT_NEAR(AngleBetween(rotator->transform()->localRotation(), engine::Quaternion(1, 0, 0, 0)), 0, 0.1f);
}

TEST_F(CourseObstacles, SpinnersTurnAtTheirRateAboutTheirOwnAxis) {
    auto* updater = Make<ObstacleRotatorUpdater>("Beacon", [](ObstacleRotatorUpdater& u) { u.rotationAmount = Vector3(0, 0, 30); });
    auto* wall = Make<MovingWall>("Spinner", [](MovingWall&) {});
    auto* marker = Make<CarArea>("Marker", [](CarArea&) {});
    // Tilted first: the turn is about the object's own axis, so the tilt must stay.
    for (engine::Component* c : {static_cast<engine::Component*>(updater), static_cast<engine::Component*>(wall),
                                 static_cast<engine::Component*>(marker)})
        c->transform()->SetLocalEulerAngles(Vector3(90, 0, 0));
    engine.Step(60);
    struct Case { engine::Component* spinner; Vector3 axis; float degrees; const char* what; };
    const Case cases[] = {
        {updater, {0, 0, 1}, 30, "rotationAmount per second"},
        {wall, {0, 1, 0}, 100, "100 per second about y"},
        {marker, {0, 0, 1}, 10, "rotateSpeed 10 per second about z"},
    };
    for (const Case& c : cases) {
        const engine::Quaternion expected = engine::math::Euler(90, 0, 0) * engine::math::AngleAxis(c.degrees, c.axis);
        EXPECT_LT(AngleBetween(c.spinner->transform()->localRotation(), expected), 0.05f) << c.what;
    }
}

// The shipped road pieces: their obstacles are wired to move.
TEST_F(CourseObstacles, ShippedPiecesMoveTheirBlocksBarsAndWall) {
    engine::Assets::ClearCache();
    struct Case { const char* piece; const char* part; };
    const Case cases[] = {
        {"templates/course/road/Blocks", "Block0"},
        {"templates/course/road/Blocks", "Block3"},
        {"templates/course/road/Bars", "Gate0/Bar0"},
        {"templates/course/road/Bars", "Gate1/Bar1"},
        {"templates/course/road/SpinningWall", "Spinner/WallA"},
    };
    std::vector<std::pair<engine::Transform*, engine::Matrix4>> before;
    for (const Case& c : cases) {
        SceneObject* piece = engine::InstantiateByName(c.piece);
        ASSERT_NE(piece, nullptr) << c.piece;
        engine::Transform* part = piece->transform()->Find(c.part);
        ASSERT_NE(part, nullptr) << c.piece << " has no " << c.part;
        before.emplace_back(part, part->localToWorldMatrix());
    }
    engine.Step(150);  // every obstacle's offset and first move fit in 2.5 s
    for (std::size_t i = 0; i < before.size(); ++i) {
        const engine::Matrix4 now = before[i].first->localToWorldMatrix();
        EXPECT_GT(glm::length(now[3] - before[i].second[3]) + glm::length(now[0] - before[i].second[0]), 0.5f)
            << cases[i].piece << ": " << cases[i].part << " did not move";
    }
}
