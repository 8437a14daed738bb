#include "game/players/AIPlayerControlLogic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/assembly/AssembleArea.h"
#include "game/assembly/ParkingPlatform.h"
#include "game/assembly/VehicleItem.h"
#include "game/course/SlowDownObstacle.h"
#include "game/course/SpeedPad.h"
#include "game/course/SpeedRing.h"
#include "game/modules/AnimationHelper.h"
#include "game/players/Player.h"
#include "game/players/StallWatch.h"
#include "game/race/LevelBuilder.h"
#include "game/race/RoutineController.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

using engine::Ref;
using engine::Vector3;
using OstraModules::AnimationHelper;

namespace {
engine::Rng& Rng() { return engine::RandomStreams::Get("ai"); }
/// A person's habits draw from their own stream, so the computer racers' draws stay as they are.
engine::Rng& SkillRng() { return engine::RandomStreams::Get("skill"); }
}  // namespace

AIPlayerControlLogic::~AIPlayerControlLogic() { StopLogic(); }

void AIPlayerControlLogic::StartLogic(Player* initPlayer) {
    // While the field is paused (around an ad) a start would only be undone; the resume restarts.
    if (const LevelBuilder* builder = LevelBuilder::Instance.Get(); builder && builder->AllPlayersHasBeenPaused) return;
    player = initPlayer;
    if (!player) return;
    if (!routineController) {
        engine::SceneObject* host = engine::SceneObject::Create("AIRoutineController", player->transform());
        routineController = host->AddComponent<RoutineController>();
    }
    routineController->StartTask(Logic());
}

void AIPlayerControlLogic::RestartLogic() {
    if (!routineController) return;
    routineController->StopAllTasks();
    moveCarBackAndForthRoutine = {};
    StartLogic(player.Get());
}

void AIPlayerControlLogic::StopLogic() {
    if (!routineController) return;
    routineController->StopAllTasks();
    moveCarBackAndForthRoutine = {};
}

Vector3 AIPlayerControlLogic::GetDirToSceneObject(const engine::SceneObject* target) const {
    if (!player || !target) return Vector3(0.0f);
    const Vector3 d = target->transform()->position() - player->transform()->position();
    const float length = glm::length(d);
    if (length <= 0.0f) return Vector3(0.0f);
    const Vector3 n = d / length;
    return Vector3(n.x, n.z, 0.0f);
}

Vector3 AIPlayerControlLogic::SteerTowards(const engine::SceneObject* target) {
    Vector3 aim = GetDirToSceneObject(target);
    if (settings.aimError > 0.0f) {
        if (engine::Time::timeAsDouble >= aimUntil_) {
            aimAngle_ = SkillRng().Range(-settings.aimError, settings.aimError);
            aimUntil_ = engine::Time::timeAsDouble + settings.aimErrorTime;
        }
        const float a = glm::radians(aimAngle_);
        aim = Vector3(aim.x * std::cos(a) - aim.y * std::sin(a), aim.x * std::sin(a) + aim.y * std::cos(a), 0.0f);
    }
    return engine::math::Lerp(player->controlDir, aim, settings.steerBlend);
}

Vehicle* AIPlayerControlLogic::DrivenVehicle() const { return player ? player->CurrentVehicle.Get() : nullptr; }

engine::Task AIPlayerControlLogic::Logic() {
    if (!player) co_return;
    if (!player->CurrentVehicle) {
        double pause = settings.errandPause;
        if (settings.areaStartPause > 0.0 && player->CurrentAssembleArea && lookedAround_.Get() != player->CurrentAssembleArea.Get()) {
            lookedAround_ = player->CurrentAssembleArea;
            pause += settings.areaStartPause;
        }
        co_await engine::WaitForSeconds(pause);
        while (player) {
            engine::Task seek = GetNearestCarItem();
            co_await std::move(seek);
            co_await engine::WaitForSeconds(settings.errandPause);
            engine::Task deliver = DeliverItemToCar();
            co_await std::move(deliver);
            co_await engine::WaitForSeconds(settings.errandPause);
        }
        co_return;
    }
    player->CurrentVehicle->Move(Vector3(0.0f));
    moveCarBackAndForthRoutine = routineController->StartTask(settings.drivesForPads ? DriveForPads() : MoveCarBackAndForth());
    routineController->StartTask(CheckIfCloseToParkingPlatform());
}

engine::Task AIPlayerControlLogic::ChaseWrongCarItem() {
    const Ref<VehicleItem> wrong(PickWrongCarItem());
    const double start = engine::Time::timeAsDouble;
    while (player && player->ItemsCarrying.empty() && wrong && engine::Time::timeAsDouble - start < settings.wrongPartTime) {
        player->Move(SteerTowards(wrong->sceneObject()));
        co_await engine::NextFrame();
    }
}

VehicleItem* AIPlayerControlLogic::PickWrongCarItem() const {
    const AssembleArea* area = ErrandArea();
    if (!area) return nullptr;
    std::vector<VehicleItem*> others;
    for (VehicleItem* item : area->LiveVehicleItems())
        if (item->CanBePickedUp && item->VehicleType != player->Vehicle->VehicleType) others.push_back(item);
    if (others.empty()) return nullptr;
    return others[static_cast<std::size_t>(SkillRng().Range(0, static_cast<int>(others.size())))];
}

engine::Task AIPlayerControlLogic::GetNearestCarItem() {
    if (settings.wrongPartChance > 0.0f && SkillRng().Range(0.0f, 1.0f) < settings.wrongPartChance) {
        engine::Task wrong = ChaseWrongCarItem();
        co_await std::move(wrong);
    }
    // The timer is not reset when the target changes: every two seconds whatever part is
    // nearest is given up, which keeps a racer from chasing one it cannot reach.
    double t0 = engine::Time::timeAsDouble;
    std::vector<Ref<VehicleItem>> excluded;
    StallWatch watch(settings.stallTime, settings.stallRadius);
    int sidesteps = 0;
    // A widened course has parts further than two seconds' run: there a part the racer is
    // closing in on is kept, or the last far parts are given up in turn for ever.
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    const bool wide = builder && builder->IsWidened();
    float chasedFrom = std::numeric_limits<float>::infinity();
    while (player && player->ItemsCarrying.empty()) {
        if (VehicleItem* c = GetClosestCarItem(excluded)) {
            if (engine::Time::timeAsDouble - t0 > settings.giveUpTime) {
                t0 = engine::Time::timeAsDouble;
                const float now = glm::distance(Where(), c->transform()->position());
                if (!wide || !(now < chasedFrom - settings.stallRadius)) excluded.emplace_back(c);
                chasedFrom = wide ? now : chasedFrom;
            }
            if (watch.Stalled(Where(), engine::Time::timeAsDouble)) {
                // Held where it stands: give this part up too and get out from behind what holds it.
                excluded.emplace_back(c);
                engine::Task aside = StepAside(c->sceneObject(), sidesteps++);
                co_await std::move(aside);
                watch.Restart(Where(), engine::Time::timeAsDouble);
                continue;
            }
            player->Move(SteerTowards(c->sceneObject()));
        } else {
            // The watch goes on: with one part left this happens at every give-up, and a racer
            // held on its way to that part stays held.
            excluded.clear();
            player->Move(player->controlDir);
        }
        co_await engine::NextFrame();
    }
}

const AssembleArea* AIPlayerControlLogic::ErrandArea() const {
    if (!player || !player->Vehicle || player->Vehicle->ParkingPlatformsVisited.empty()) return nullptr;
    const engine::SceneObject* platformObject = player->Vehicle->ParkingPlatformsVisited.back().Get();
    const ParkingPlatform* platform = platformObject ? platformObject->GetComponent<ParkingPlatform>() : nullptr;
    return platform ? platform->assembleArea.Get() : nullptr;
}

VehicleItem* AIPlayerControlLogic::GetClosestCarItem(const std::vector<Ref<VehicleItem>>& excludeItems) const {
    const AssembleArea* area = ErrandArea();
    if (!area) return nullptr;
    const VehicleType kind = player->Vehicle->VehicleType;
    const Vector3 from = player->transform()->position();
    // Parts carried by others and parts still falling stay candidates: the racer only learns
    // it lost the race for a part when the two seconds are up.
    const auto fits = [&](const VehicleItem& item) {
        if (!item.CanBePickedUp || item.VehicleType != kind) return false;
        if (std::find(excludeItems.begin(), excludeItems.end(), &item) != excludeItems.end()) return false;
        return std::find(player->ItemsCarrying.begin(), player->ItemsCarrying.end(), &item) == player->ItemsCarrying.end();
    };
    // A large field's parts lie in a strip per lane: the racer clears its own stretch first.
    // Taking whatever is nearest, neighbours empty each other's strips, and the last racers
    // cross the whole field for the parts nobody near wanted.
    VehicleItem* nearest = nullptr;
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    if (builder && builder->IsWidened() && builder->NumberOfPlayers > 0) {
        const float lane = builder->LaneCentre(player->sceneObject());
        const float reach = settings.ownStretchLanes * builder->CourseWidthUnits() / static_cast<float>(builder->NumberOfPlayers + 1);
        nearest = area->NearestVehicleItem(from, fits, lane - reach, lane + reach);
    }
    if (!nearest) nearest = area->NearestVehicleItem(from, fits);
    if (!settings.goesForGold || !nearest || nearest->IsGoldItem()) return nearest;
    // A gold part makes the vehicle faster, but only by a tenth on a stretch of a few seconds:
    // it is worth a few steps more, not a run across the area (past about eight units an expert
    // loses time over the levels with gold). Only one lying free counts: its trigger is off while
    // someone carries it or while it falls.
    VehicleItem* gold = area->NearestVehicleItem(from, [&](const VehicleItem& item) {
        return item.IsGoldItem() && !item.isFalling && item.boxCollider && item.boxCollider->enabled() && fits(item);
    });
    if (!gold) return nearest;
    const Vector3 home = player->Vehicle->transform()->position();
    const auto run = [&](const VehicleItem* item) {
        const Vector3 at = item->transform()->position();
        return glm::distance(from, at) + glm::distance(at, home);
    };
    return run(gold) <= run(nearest) + settings.goldDetour ? gold : nearest;
}

engine::Task AIPlayerControlLogic::DeliverItemToCar() {
    // The racer runs into its vehicle; the hand-over (and boarding) happen on contact.
    StallWatch watch(settings.stallTime, settings.stallRadius);
    int sidesteps = 0;
    while (player && !player->ItemsCarrying.empty()) {
        if (player->Vehicle) {
            if (watch.Stalled(Where(), engine::Time::timeAsDouble)) {
                // Held on the way (pushing a crate head-on gives it no speed, a racer pressing
                // back never yields): the vehicle stays the target, the way to it changes.
                engine::Task aside = StepAside(player->Vehicle->sceneObject(), sidesteps++);
                co_await std::move(aside);
                watch.Restart(Where(), engine::Time::timeAsDouble);
                continue;
            }
            player->Move(SteerTowards(player->Vehicle->sceneObject()));
        }
        co_await engine::NextFrame();
    }
}

engine::Task AIPlayerControlLogic::StepAside(Ref<engine::SceneObject> target, int attempt) {
    // Alternating sides, each time longer, clears a wide obstacle on one side or the other; two
    // racers head-on each step to their own left and part.
    const float side = attempt % 2 == 0 ? 1.0f : -1.0f;
    const double duration = std::min(settings.sidestepTime * (attempt + 1), settings.sidestepMaxTime);
    if (player && target) {
        const Vector3 at = player->transform()->position();
        engine::Log::Info("AI: {} held {:.0f} s at ({:.1f}, {:.1f}) on the way to {} by {}; steps {} for {:.1f} s",
                          player->playerNameText ? player->playerNameText->text : player->sceneObject()->name, settings.stallTime,
                          at.x, at.z, target->name, WhatHolds(*player), side > 0.0f ? "left" : "right", duration);
    }
    const bool carrying = player && !player->ItemsCarrying.empty();
    const double start = engine::Time::timeAsDouble;
    for (;;) {
        if (player && target) {
            const Vector3 to = GetDirToSceneObject(target.Get());
            Vector3 aside(-to.y * side, to.x * side, 0.0f);
            const float length = glm::length(aside);
            if (length > 0.0f) player->Move(engine::math::Lerp(player->controlDir, aside / length, settings.steerBlend));
        }
        co_await engine::NextFrame();
        if (!player || !target || !player->ItemsCarrying.empty() != carrying ||
            engine::Time::timeAsDouble - start >= duration)
            break;
    }
}

engine::Task AIPlayerControlLogic::CrawlIntoPlatform() {
    StallWatch watch(settings.stallTime, settings.stallRadius);
    int attempt = 0;
    while (Vehicle* vehicle = DrivenVehicle()) {
        if (!watch.Stalled(vehicle->transform()->position(), engine::Time::timeAsDouble)) {
            co_await engine::NextFrame();
            continue;
        }
        // The crawl's step is too short to slide along a wall the vehicle touches. Steering gives
        // throttle too; the vehicle slows back to its crawl once the commands stop.
        const Vehicle* own = player ? player->Vehicle.Get() : nullptr;
        const float x = own ? own->transform()->localPosition().x : vehicle->transform()->localPosition().x;
        const float towardsMiddle = x > 0.0f ? -1.0f : 1.0f;
        const float side = attempt % 2 == 0 ? towardsMiddle : -towardsMiddle;
        const double duration = std::min(settings.sidestepTime * (attempt + 1), settings.sidestepMaxTime);
        ++attempt;
        engine::Log::Info("AI: {} held {:.0f} s in its vehicle at ({:.1f}, {:.1f}) with no spot left; steers {} for {:.1f} s",
                          player && player->playerNameText ? player->playerNameText->text : vehicle->sceneObject()->name,
                          settings.stallTime, vehicle->transform()->position().x, vehicle->transform()->position().z,
                          side > 0.0f ? "right" : "left", duration);
        const double start = engine::Time::timeAsDouble;
        do {
            if (Vehicle* driven = DrivenVehicle()) driven->Move(Vector3(side * settings.parkingSteer, 0.0f, 0.0f));
            co_await engine::NextFrame();
        } while (DrivenVehicle() && engine::Time::timeAsDouble - start < duration);
        if (Vehicle* driven = DrivenVehicle()) watch.Restart(driven->transform()->position(), engine::Time::timeAsDouble);
    }
}

std::string AIPlayerControlLogic::WhatHolds(const Player& racer) {
    const engine::CharacterController* capsule = racer.characterController.Get();
    if (!capsule) return "nothing";
    const float reach = capsule->radius + capsule->skinWidth * 2.0f;
    const Vector3 half(reach, capsule->height * 0.5f, reach);
    const Vector3 at = racer.transform()->TransformPoint(capsule->center);
    const int ground = engine::LayerMask::NameToLayer("Platform");
    std::string names;
    for (const engine::Collider* c : engine::Physics::OverlapBox(at, half, engine::Quaternion(1, 0, 0, 0), engine::LayerMask::kEverything,
                                                                 engine::QueryTriggerInteraction::Ignore, capsule)) {
        if (c->sceneObject() == racer.sceneObject() || c->sceneObject()->layer == ground) continue;
        if (!names.empty()) names += ", ";
        names += c->sceneObject()->name;
    }
    return names.empty() ? std::string("nothing") : names;
}

Vector3 AIPlayerControlLogic::Where() const { return player ? player->transform()->position() : Vector3(0.0f); }

engine::Task AIPlayerControlLogic::Straight(float duration) {
    const Ref<Player> racer = player;
    return AnimationHelper::Animate(duration, [racer](float) {
        if (Vehicle* vehicle = racer ? racer->CurrentVehicle.Get() : nullptr) vehicle->Move(Vector3(0.0f));
    }, nullptr, 0.0f, 1.0f);
}

engine::Task AIPlayerControlLogic::Swerve(float duration, float steer, float side) {
    const Ref<Player> racer = player;
    const float bound = settings.swayBound;
    // Bounds about the racer's own lane on a widened course, else about the centre.
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    const float centre = builder && racer ? builder->LaneCentre(racer->sceneObject()) : 0.0f;
    return AnimationHelper::Animate(duration, [racer, steer, side, bound, centre](float t) {
        Vehicle* driven = racer ? racer->CurrentVehicle.Get() : nullptr;
        const Vehicle* own = racer ? racer->Vehicle.Get() : nullptr;
        if (!driven || !own) return;
        // Past the bound no command goes out, so the steering relaxes and the vehicle slows a
        // little for that frame.
        const float x = own->transform()->localPosition().x - centre;
        if (side > 0.0f ? x < bound : x > -bound) driven->Move(Vector3(side * steer * t, 0.0f, 0.0f));
    }, nullptr, 0.0f, 1.0f);
}

engine::Task AIPlayerControlLogic::MoveCarBackAndForth() {
    while (player) {
        engine::Task ahead = Straight(Rng().Range(settings.straightMinTime, settings.straightMaxTime));
        co_await std::move(ahead);
        float steer = Rng().Range(settings.swayMinSteer, settings.swayMaxSteer);
        engine::Task right = Swerve(Rng().Range(settings.swayMinTime, settings.swayMaxTime), steer, 1.0f);
        co_await std::move(right);
        engine::Task again = Straight(Rng().Range(settings.straightMinTime, settings.straightMaxTime));
        co_await std::move(again);
        steer = Rng().Range(settings.swayMinSteer, settings.swayMaxSteer);
        engine::Task left = Swerve(Rng().Range(settings.swayMinTime, settings.swayMaxTime), steer, -1.0f);
        co_await std::move(left);
    }
}

engine::Task AIPlayerControlLogic::DriveForPads() {
    engine::Engine& engine = engine::Engine::Current();
    while (Vehicle* driven = DrivenVehicle()) {
        const Vector3 at = driven->transform()->position();
        // The nearest boost ahead to aim at; a slow-down pad nearer than it in the way to avoid.
        float aimX = at.x, aimZ = std::numeric_limits<float>::infinity();
        auto consider = [&](const engine::Transform* t) {
            const Vector3 p = t->position();
            if (p.z > at.z + 1.0f && p.z < at.z + settings.padLookAhead && p.z < aimZ) {
                aimZ = p.z;
                aimX = p.x;
            }
        };
        for (const SpeedPad* pad : engine.FindObjectsOfType<SpeedPad>()) consider(pad->transform());
        for (const SpeedRing* ring : engine.FindObjectsOfType<SpeedRing>()) consider(ring->transform());
        for (const SlowDownObstacle* slow : engine.FindObjectsOfType<SlowDownObstacle>()) {
            const Vector3 p = slow->transform()->position();
            if (p.z > at.z + 1.0f && p.z < at.z + settings.padLookAhead * 0.6f && p.z < aimZ && std::abs(p.x - at.x) < 4.0f) {
                aimZ = p.z;
                aimX = p.x + (at.x >= p.x ? 5.0f : -5.0f);
            }
        }
        const float steer = std::clamp((aimX - at.x) * settings.padSteer, -0.3f, 0.3f);
        driven->Move(Vector3(steer, 0.0f, 0.0f));
        co_await engine::NextFrame();
    }
}

engine::Task AIPlayerControlLogic::CheckIfCloseToParkingPlatform() {
    // After the last stage there is no platform: this waits until the control is stopped.
    const Ref<engine::SceneObject> next = (player && player->Vehicle) ? player->Vehicle->NextParkingPlatform : nullptr;
    float distance = std::numeric_limits<float>::infinity();
    while (distance > settings.parkingApproach) {
        if (next && player && player->Vehicle)
            distance = next->transform()->position().z - player->Vehicle->transform()->position().z;
        co_await engine::NextFrame();
    }
    if (moveCarBackAndForthRoutine && routineController) routineController->StopTask(moveCarBackAndForthRoutine);
    moveCarBackAndForthRoutine = {};
    ParkingPlatform* platform = next ? next->GetComponent<ParkingPlatform>() : nullptr;
    // On a widened course each vehicle keeps to its own stretch: the spot nearest across.
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    std::optional<Vector3> spot;
    if (platform && builder && builder->IsWidened() && DrivenVehicle())
        spot = platform->PickParkingSpotNear(DrivenVehicle()->transform()->position().x - next->transform()->position().x);
    else if (platform)
        spot = platform->PickParkingSpot();
    // No spot left: no more commands; the vehicle rolls on at its crawl into the platform.
    if (!spot) {
        engine::Task crawl = CrawlIntoPlatform();
        co_await std::move(crawl);
        co_return;
    }
    engine::Task park = MoveToParkingSpot(next->transform()->position() + *spot);
    co_await std::move(park);
}

engine::Task AIPlayerControlLogic::MoveToParkingSpot(Vector3 parkingSpotPosition) {
    // The vehicle never stops at the spot: it drives on until it touches the platform.
    while (Vehicle* vehicle = DrivenVehicle()) {
        Vector3 d = parkingSpotPosition - vehicle->transform()->position();
        const float length = glm::length(d);
        d = length > 0.0f ? d / length : Vector3(0.0f);
        vehicle->Move(Vector3(d.x * settings.parkingSteer, 0.0f, 0.0f));
        co_await engine::NextFrame();
    }
}

}  // namespace kitrace
