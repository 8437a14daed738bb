#include "game/race/UserErrand.h"

#include "tests/players/PlayerFixture.h"

using namespace kitrace;
using engine::Vector2;

TEST_F(RaceOnFoot, TheErrandIsAPartThenTheOwnVehicleAndFollowingItByTouchBuildsIt) {
    UserErrand first = UserErrand::Find();
    ASSERT_EQ(first.mode, UserErrand::Mode::OnFoot);
    ASSERT_TRUE(first.target.has_value());
    EXPECT_NE(first.Describe().find("mode=foot racer="), std::string::npos) << first.Describe();
    // The racer stands on the screen, below the parts and above its vehicle's platform.
    EXPECT_GT(first.racer.x, 0.0f);
    EXPECT_LT(first.racer.x, 1.0f);
    EXPECT_GT(first.racer.y, 0.0f);
    EXPECT_LT(first.racer.y, 1.0f);

    // One finger steering by the errand, as the browser test does: the drag from the press point
    // points from the racer to the target on screen (these pixels have their origin at the bottom).
    const Vector2 anchor(270.0f, 260.0f);
    bool down = false;
    auto follow = [&](const UserErrand& errand) {
        if (!errand.target) return;
        Vector2 d = *errand.target - errand.racer;
        d = glm::length(d) > 0.0f ? glm::normalize(d) : Vector2(0.0f);
        if (!down) {
            Press(anchor);  // a frame of its own: the stick is the drag from where the finger came down
            engine->Step();
            down = true;
        }
        Drag(anchor + Vector2(d.x, -d.y) * 70.0f);
    };
    bool sawCarryErrand = false;
    const int before = user->Vehicle->CountNumberOfVehicleItems();
    for (int frame = 0; frame < 60 * 40 && user->Vehicle->CountNumberOfVehicleItems() < before + 2; ++frame) {
        const UserErrand errand = UserErrand::Find();
        if (!user->ItemsCarrying.empty() && errand.target) {
            // Carrying: the errand is the racer's own vehicle.
            const Vector2 vehicle = [&] {
                const auto v = game->cameraFollower->actualCamera->WorldToViewportPoint(user->Vehicle->transform()->position());
                return Vector2(v.x, 1.0f - v.y);
            }();
            EXPECT_NEAR(errand.target->x, vehicle.x, 1e-4f);
            EXPECT_NEAR(errand.target->y, vehicle.y, 1e-4f);
            sawCarryErrand = true;
        }
        follow(errand);
        engine->Step();
    }
    EXPECT_TRUE(sawCarryErrand);
    EXPECT_GE(user->Vehicle->CountNumberOfVehicleItems(), before + 2) << "two parts fetched by following the errand";
}

TEST(UserErrand, OutsideARaceThereIsNoErrand) {
    EXPECT_EQ(UserErrand::Find().mode, UserErrand::Mode::None);
    EXPECT_EQ(UserErrand::Find().Describe(), "mode=none");
}
