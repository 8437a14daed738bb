/*
 * Bobs and rocks an object around the local pose it had when enabled. Update computes a phase from
 * the game time plus a random offset, and Pose turns that phase into a position and rotation. The
 * result is built from the stored pose each frame, so no drift adds up.
 */
#include "game/course/WaterObjectAnimator.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace kitrace {

void WaterObjectAnimator::OnEnable() {
    startLocalPos = transform()->localPosition();
    startLocalRot = transform()->localRotation();
    // A named stream: the scenery's phases repeat with the run's seed and disturb nothing else.
    randomStartTime = engine::RandomStreams::Get("decoration").Value();
}

// Puts the stored pose back, so the next OnEnable records the resting pose and not a point in
// mid-bob.
void WaterObjectAnimator::OnDisable() {
    transform()->SetLocalPosition(startLocalPos);
    transform()->SetLocalRotation(startLocalRot);
}

void WaterObjectAnimator::Pose(float phase, engine::Vector3& position, engine::Quaternion& rotation) const {
    const float bob = std::sin(phase) * waveMagnitude;
    // A quarter cycle apart from bob: with waveMagnitude 0.5 and rotationFactor 10, phase 0 gives
    // no lift and a 5 degree z tilt, and a quarter cycle later it is 0.5 up with a 5 degree x
    // tilt.
    const float rock = std::cos(phase) * waveMagnitude;
    position = startLocalPos + engine::Vector3(0.0f, bob, 0.0f);
    rotation = startLocalRot * engine::math::Euler(bob * rotationFactor, 0.0f, rock * rotationFactor);
}

void WaterObjectAnimator::Update() {
    engine::Vector3 position;
    engine::Quaternion rotation;
    Pose(randomStartTime + static_cast<float>(engine::Time::timeAsDouble) * waveSpeed, position, rotation);
    transform()->SetLocalPosition(position);
    transform()->SetLocalRotation(rotation);
}

}  // namespace kitrace

using kitrace::WaterObjectAnimator;
ENGINE_COMPONENT(WaterObjectAnimator, engine::Component) {
    b.Field("waveSpeed", &WaterObjectAnimator::waveSpeed).Range(0, 100)
        .Field("waveMagnitude", &WaterObjectAnimator::waveMagnitude).Range(0, 10)
        .Field("rotationFactor", &WaterObjectAnimator::rotationFactor).Range(-360, 360);
}
