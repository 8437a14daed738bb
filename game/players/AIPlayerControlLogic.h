#pragma once
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "game/players/PlayerControlLogic.h"

namespace engine {
class SceneObject;
}

namespace kitrace {

class AssembleArea;
class Player;
class RoutineController;
class Vehicle;
class VehicleItem;

/// How a computer racer plays; fixed numbers, not editor data. Its handicaps are all here: the
/// pauses, the slow turn, the give-up and the sway.
struct AIControlSettings {
    double errandPause = 0.5;         ///< seconds between finding a part, delivering it and the next search
    float steerBlend = 0.01f;         ///< share of the new direction blended into the stick per frame
    double giveUpTime = 2.0;          ///< seconds before the part being chased is given up
    float straightMinTime = 1.0f;     ///< seconds, shortest straight stretch of the sway
    float straightMaxTime = 3.0f;     ///< seconds, longest straight stretch
    float swayMinTime = 0.5f;         ///< seconds, shortest swerve to one side
    float swayMaxTime = 1.0f;         ///< seconds, longest swerve
    float swayMinSteer = 0.1f;        ///< steering length at the end of the gentlest swerve (0.3 is full)
    float swayMaxSteer = 0.3f;        ///< steering length at the end of the sharpest swerve
    float ownStretchLanes = 1.5f;     ///< lanes either side of its own that a racer of a widened course clears of parts first
    float swayBound = 5.0f;           ///< units either side of the course centre a swerve may start from
    float parkingApproach = 30.0f;    ///< units before the next parking platform where the racer aims for a spot
    float parkingSteer = 0.2f;        ///< steering per unit of sideways direction towards the spot
    // Getting unstuck on foot: only once an errand has stopped getting anywhere.
    double stallTime = 3.0;           ///< seconds held within stallRadius before stepping aside; longer than the give-up, so pressing on a carrier is left alone
    float stallRadius = 1.0f;         ///< units across the ground that count as getting somewhere
    double sidestepTime = 0.5;        ///< seconds of an errand's first step aside; each further one lasts this much longer
    double sidestepMaxTime = 2.0;     ///< seconds, longest step aside
    // A person's habits, for the user's racer measured at a skill; all off for computer racers.
    float aimError = 0.0f;            ///< degrees, largest error of the aim on foot, drawn afresh every aimErrorTime
    double aimErrorTime = 0.6;        ///< seconds one aim error holds
    float wrongPartChance = 0.0f;     ///< share of searches that first run for a part of another kind
    double wrongPartTime = 1.5;       ///< seconds spent on such a part before noticing it does not fit
    double areaStartPause = 0.0;      ///< seconds of looking around on first reaching an area (a new vehicle kind to find)
    bool drivesForPads = false;       ///< drives straight, steering onto speed pads and rings and round slow-down pads, instead of swaying
    float padLookAhead = 28.0f;       ///< units ahead the driver sees pads
    float padSteer = 0.06f;           ///< steering per unit of sideways distance to the pad aimed at (0.3 is full)
    bool goesForGold = false;         ///< on foot, a free gold part of the racer's kind is fetched when the detour is short
    float goldDetour = 6.0f;          ///< units, longest extra run (to the part, then to the own vehicle) a gold part is worth
};

/// The computer's control of a racer. It gives the same commands as the touch control: on foot
/// it runs to the nearest fitting part, carries it straight to its own vehicle and repeats, half
/// a second between errands; in a vehicle it keeps the throttle on, sways within the middle of
/// the course and, shortly before the next parking platform, steers towards a free spot. All its
/// frame tasks run on a RoutineController under the racer, so stopping the control never touches
/// the racer's own sequences. A racer held where it stands on an errand (a crate it pushes
/// head-on, a racer pressing back) steps aside and tries again.
class AIPlayerControlLogic : public PlayerControlLogic {
public:
    engine::Ref<Player> player;
    engine::Ref<RoutineController> routineController;  ///< host of every task; made on first start
    engine::TaskHandle moveCarBackAndForthRoutine;     ///< the running sway, stopped on its own near a platform
    AIControlSettings settings;

    AIPlayerControlLogic() = default;
    /// The tasks on the host refer to this control: they end with it.
    ~AIPlayerControlLogic() override;
    AIPlayerControlLogic(const AIPlayerControlLogic&) = delete;
    AIPlayerControlLogic& operator=(const AIPlayerControlLogic&) = delete;

    void StartLogic(Player* initPlayer) override;
    void RestartLogic() override;
    void StopLogic() override;

    /// Picks the mode: errands on foot, or the sway and the parking watch in a vehicle.
    engine::Task Logic();
    /// Heads for the nearest fitting part until the racer carries one.
    engine::Task GetNearestCarItem();
    /// The nearest part of the area the racer's vehicle stands in that the racer could use,
    /// leaving out excludeItems; none when nothing is left. With goesForGold a free gold part
    /// comes first when the run by it to the own vehicle is at most goldDetour longer.
    VehicleItem* GetClosestCarItem(const std::vector<engine::Ref<VehicleItem>>& excludeItems) const;
    /// Runs to the racer's own vehicle until the part is handed over.
    engine::Task DeliverItemToCar();
    engine::Task MoveCarBackAndForth();
    /// A person's driving: straight on, onto the pads and rings ahead, round the slow-down pads.
    engine::Task DriveForPads();
    engine::Task CheckIfCloseToParkingPlatform();
    engine::Task MoveToParkingSpot(engine::Vector3 parkingSpotPosition);
    /// With no spot left: no commands while the vehicle crawls on; held there (scraping a side
    /// wall, behind another crawler), it steers for the middle of the course, then the other
    /// way, until it moves again.
    engine::Task CrawlIntoPlatform();

    /// Control-space direction from the racer to target: the 3D direction's (x, z); a target
    /// above or below gives a shorter one.
    engine::Vector3 GetDirToSceneObject(const engine::SceneObject* target) const;

    /// The names of what the racer's capsule touches, the ground left out ("Crate2, Racer");
    /// "nothing" when it touches nothing. For the log lines about a held racer.
    static std::string WhatHolds(const Player& racer);

private:
    /// The racer's stick blended a little towards target (off by the aim error, when there is one).
    engine::Vector3 SteerTowards(const engine::SceneObject* target);
    /// The area the racer's current vehicle stands in.
    const AssembleArea* ErrandArea() const;
    /// A loose part of another kind than the racer's vehicle, drawn at random; none when there is none.
    VehicleItem* PickWrongCarItem() const;
    /// Runs for a part that does not fit until the person notices.
    engine::Task ChaseWrongCarItem();
    /// The vehicle being driven, none on foot or once it is gone.
    Vehicle* DrivenVehicle() const;
    engine::Task Straight(float duration);
    engine::Task Swerve(float duration, float steer, float side);
    /// Runs across the line to target, to the left on even attempts and to the right on odd
    /// ones, each attempt longer; ends early when the errand is done. Always takes a frame.
    engine::Task StepAside(engine::Ref<engine::SceneObject> target, int attempt);
    engine::Vector3 Where() const;

    engine::Ref<AssembleArea> lookedAround_;  ///< the area the start pause was taken in
    float aimAngle_ = 0.0f;   ///< degrees, the aim error now
    double aimUntil_ = -1.0;  ///< game seconds until which it holds
};

}  // namespace kitrace
