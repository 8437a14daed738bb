#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

class AssembleArea;

/// How an air kind takes off, cruises and comes down again.
struct FlyingSettings {
    float liftOffSpeed = 20.0f;     ///< degrees/s of pitch while climbing or descending
    float liftOffDistance = 12.0f;  ///< units past the area's origin where take-off starts, and before the road's end (from the area's origin) where descent starts
    float planeHeight = 3.0f;       ///< units gained by the climb and lost by the descent
    float levelOutDuration = 0.8f;  ///< seconds of the ease back to level flight
    float floorClearance = 0.25f;   ///< units above the parked height that the final descent keeps
    float stallRise = 1e-4f;        ///< units per frame; climbing or sinking less than this ends the pitch
    float minSpeed = 5.0f;          ///< units/s; an air kind never flies slower
    float maxSpeed = 32.0f;         ///< units/s before the multiplier and the boost
    float bankExaggeration = 5.0f;  ///< sideways share of the step is multiplied by this (and negated) for the roll
    float bankLerp = 0.3f;          ///< share of the remaining roll taken per frame
};

/// Base of the air kinds. Drives with the base step but without gravity (no ground checks, no
/// road friction, no slope pitch); a fixed distance after its area it pitches up, climbs and
/// levels out, near the road's end it pitches down and levels out again above its parked height.
/// It rolls into sideways motion instead of turning its heading, and hits road obstacles through
/// its contacts.
class FlyingVehicle : public Vehicle {
public:
    FlyingSettings flying;
    bool isInAir = false;  ///< take-off has started and descent has not
    bool isDone = false;   ///< descent has started; no second take-off
    engine::Vector3 startPos{0, 0, 0};  ///< world position at initialisation; its height is the descent's floor
    /// The area this vehicle was assembled in; found from its start platform when none is set.
    engine::Ref<AssembleArea> flightArea;

    void FlyUp();
    void FlyDown();
    /// Seconds from the start of the climb until level flight, flown at the settings' pitch rate.
    static float ClimbSeconds(const FlyingSettings& settings);
    /// Shortest road after an area on which the climb ends before the descent starts, at top speed.
    static float MinimumRoadDepth(const FlyingSettings& settings);
    bool IsPitching() const { return pitchTask_.IsRunning(); }

protected:
    void ExtendedInitialize() override;
    void ExtendedLateUpdateTick() override;
    void RotateBasedOnControlDirection(const engine::Vector3& directionV) override;
    void ExtendedContactStay(engine::Collider* other) override;
    /// The kind's own late step after the flight's.
    virtual void FlyingLateUpdateTick() {}

private:
    AssembleArea* FlightArea();
    /// Pitches by `direction` (−1 up, +1 down) until the height has changed by planeHeight, the
    /// floor or a collider stops the vehicle or its height stalls; then levels out.
    engine::Task PitchCr(float direction);
    float Floor() const { return startPos.y + flying.floorClearance; }

    engine::TaskHandle pitchTask_{};
};

}  // namespace kitrace
