/*
 * Builds a level from its asset and then drives its computer racers. SpawnLevel settles the field
 * size and course width, lays areas and roads end to end along z, then spawns the racers and one
 * vehicle per racer in each area. The lists AssembleAreas and Players link these steps: a racer's
 * index in Players is also its lane, from which positions are computed. Racers, vehicles, camera
 * and control are reached through the optional callbacks in RaceHooks, so each is tested before it
 * is called. Opponents stay hidden until StartControlForAllPlayers releases them one by one.
 */
#include "game/race/LevelBuilder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/assembly/ParkingPlatform.h"
#include "game/course/ObstacleSegment.h"
#include "game/modes/TournamentController.h"
#include "game/modules/ListHelper.h"
#include "game/race/CourseWidth.h"
#include "game/race/RaceHooks.h"
#include "game/vehicles/GeneralVehicleController.h"

namespace kitrace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

namespace {
// Layout numbers the authored templates are made for.
constexpr float kSideWallOffset = 10.0f;      ///< units from the course centre, whatever the road width
constexpr float kSideWallHeight = 100.0f;     ///< y scale of a side wall
constexpr float kBorderSpacing = 10.0f;       ///< units between flying-stage border markers
// With markers 10 units apart, this covers the first 500 units of a road.
constexpr int kMaxBordersPerSide = 50;        ///< markers per side at most, however long the road
constexpr float kRacerSpawnHeight = 1.0f;     ///< units above the area's origin
constexpr float kRacerSpawnDepth = 7.0f;      ///< units into the first area
constexpr float kVehicleSpawnHeight = 0.82f;  ///< units above the area's origin
constexpr float kVehicleSpawnDepth = 4.0f;    ///< units into the area
constexpr float kBoatHeight = 0.6f;           ///< units; boats float on the water strip
constexpr float kBoatDepthPastWater = 6.0f;   ///< units past the water strip's origin
constexpr float kPlaneStagger = 0.6f;         ///< units ahead (even lanes) or behind (odd lanes)
constexpr double kOpponentStartGap = 0.2;     ///< seconds between the computer racers' starts
}  // namespace

// Instance is set in Awake so that GameController can find the builder in its Start.
void LevelBuilder::Awake() {
    Instance = this;
    // Dropped parts leave their carrier for the level's own parent.
    VehicleItem::dropParent = transform()->parent();
}

// Meant to run once per scene load, since the area and racer lists are appended to and not
// cleared.
void LevelBuilder::SpawnLevel(std::shared_ptr<const LevelAsset> spawnLevelAsset) {
    // In a tournament the round's field size replaces the authored one; otherwise a level may
    // bring its own.
    const TournamentController* tournament = TournamentController::Instance.Get();
    // A tournament round wins over the level's own number, and keepNumberOfPlayers holds back only
    // the latter. A level number of 0 leaves the field as it is.
    if (tournament && tournament->IsPlayingTournament) {
        if (const TournamentLevelInfo* round = tournament->GetCurrentTournamentLevelInfo()) NumberOfPlayers = round->playersInRound;
    } else if (spawnLevelAsset && spawnLevelAsset->numberOfPlayers > 0 && !keepNumberOfPlayers) {
        NumberOfPlayers = spawnLevelAsset->numberOfPlayers;
    }
    // Moved only now, because the field size above is still read from the parameter.
    levelAsset = std::move(spawnLevelAsset);
    // Needs the final field size: 9 racers ask for 10 lanes of 3.2, so 32 units, unless the road
    // is already wider.
    courseWidth_ = CourseWidth::For(NumberOfPlayers, static_cast<float>(roadWidth));
    if (!levelAsset || levelAsset->levelSegments.empty()) {
        engine::Log::Error("LevelBuilder: the level has no stages, nothing to build");
        return;
    }
    // Areas count their parts from NumberOfPlayers, and vehicles are keyed by racer: this order.
    SpawnPlatforms();
    SpawnPlayers();
    SpawnVehicles();
}

// Splits the width into one lane more than there are racers and puts racers on the inner lane
// borders, so nobody stands on the course edge. With width 16 and 4 racers a lane is 3.2, giving x
// = -4.8, -1.6, 1.6 and 4.8. Height and depth are left 0 for the caller to add.
Vector3 LevelBuilder::GetSpawnPosForPlayerIndex(int playerIndex) const {
    const float width = CourseWidthUnits();
    const float lane = width / static_cast<float>(NumberOfPlayers + 1);
    return Vector3(lane * static_cast<float>(playerIndex + 1) - width * 0.5f, 0.0f, 0.0f);
}

// Gives 0, the centre line, on a course of authored width and also for a racer that is not in the
// list.
float LevelBuilder::LaneCentre(const SceneObject* racer) const {
    if (!IsWidened()) return 0.0f;
    for (std::size_t k = 0; k < Players.size(); ++k)
        if (Players[k].Get() == racer) return GetSpawnPosForPlayerIndex(static_cast<int>(k)).x;
    return 0.0f;
}

// With 4 racers this is index 2, the first lane right of the centre line.
int LevelBuilder::UserLaneIndex() const { return engine::math::RoundToInt(static_cast<float>(NumberOfPlayers) * 0.5f); }

AssembleArea::NearStretch LevelBuilder::UserNearStretch(const AssembleArea& area, float share) const {
    // Half the platform's width, centred on the user's lane: on a two-racer field that is the
    // user's half, and the opponent across the centre walks over for those parts.
    const float x = GetSpawnPosForPlayerIndex(UserLaneIndex()).x;
    // With a half width of 8 and the user at x = 1.6, the stretch runs from -2.4 to 5.6.
    const float half = area.ScatterHalfWidth();
    return AssembleArea::NearStretch{share, x - half * 0.5f, x + half * 0.5f};
}

// Lays the course with one running position: each area moves it on by its depth, each road by the
// sum of its pieces, and the goal takes what is left at the end.
void LevelBuilder::SpawnPlatforms() {
    Vector3 position(0.0f);
    const auto& stages = levelAsset->levelSegments;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        SceneObject* copy = engine::Instantiate(assembleAreaTemplate);
        AssembleArea* area = copy ? copy->GetComponent<AssembleArea>() : nullptr;
        if (!area) {
            engine::Log::Error("LevelBuilder: the assembly area template has no AssembleArea");
            if (copy) engine::Destroy(copy);
            return;
        }
        AssembleAreas.emplace_back(area);
        area->transform()->SetPosition(position);
        // Runs before Initialize, so the area is set up at its final width.
        CourseWidth::Widen(*area->transform(), static_cast<float>(roadWidth), CourseWidthUnits());
        area->Initialize(static_cast<int>(i), stages[i].vehicleType, stages[i].goldPlatformType, NumberOfPlayers,
                         UserNearStretch(*area, stages[i].partsNearUser));
        // A field the authored spots cannot hold parks lane by lane.
        if (ParkingPlatform* parking = area->parkingPlatform ? area->parkingPlatform->GetComponent<ParkingPlatform>() : nullptr;
            parking && static_cast<int>(parking->availableParkingSpots.size()) < NumberOfPlayers - 1) {
            // The authored spots are replaced, not topped up: 5 racers with 3 spots (fewer than 4)
            // get five new ones, one per lane.
            parking->availableParkingSpots.clear();
            for (int k = 0; k < NumberOfPlayers; ++k) parking->availableParkingSpots.push_back(GetSpawnPosForPlayerIndex(k));
        }
        // Only the first area keeps its back wall; the later ones are entered from the road behind
        // them.
        if (i > 0 && area->backWall) area->backWall->SetActive(false);
        position.z += area->GetZDepth();

        // A copy, because SpawnStageRoad advances position to the far end while the walls and
        // borders still need the near one.
        const Vector3 roadStart = position;
        const float roadDepth = SpawnStageRoad(stages[i], position);
        SpawnSideWalls(roadStart, roadDepth);
        if (GeneralVehicleController::GetVehicleCategory(stages[i].vehicleType) == VehicleCategory::Air) {
            const float half = CourseWidthUnits() * 0.5f;
            SpawnPlaneBorders(roadStart + Vector3(-half, 0.0f, 0.0f), roadDepth);
            SpawnPlaneBorders(roadStart + Vector3(half, 0.0f, 0.0f), roadDepth);
        }
        // The depth is known only once the road pieces have been placed.
        area->SetRoadAreaDepth(roadDepth);
    }
    AddGoal(position);
}

// Places the stage's pieces one after another, advances the caller's position past them and
// returns their summed depth. A piece that cannot be used is skipped without adding depth, so the
// next one closes up and no gap is left.
float LevelBuilder::SpawnStageRoad(const LevelSegment& stage, Vector3& position) {
    float roadDepth = 0.0f;
    const std::vector<ObstacleSegmentInfo> pieces = stage.obstacleSegmentInfos;  // the level asset is shared and cached
    for (const ObstacleSegmentInfo& info : pieces) {
        SceneObject* copy = engine::Instantiate(info.obstacleSegment);
        ObstacleSegment* piece = copy ? copy->GetComponent<ObstacleSegment>() : nullptr;
        if (!piece) {
            engine::Log::Error("LevelBuilder: road piece \"{}\" has no ObstacleSegment", info.obstacleSegment.name());
            if (copy) engine::Destroy(copy);
            continue;
        }
        engine::Transform* t = copy->transform();
        t->SetPosition(position);
        CourseWidth::Widen(*t, static_cast<float>(roadWidth), CourseWidthUnits());
        if (info.flipX) {
            Vector3 s = t->localScale();
            // Mirrors the whole piece through its root. Widen changes only what lies below the
            // root, so the widened parts are mirrored along with it.
            s.x = -s.x;
            t->SetLocalScale(s);
        }
        position.z += piece->zDepth;
        roadDepth += piece->zDepth;
    }
    return roadDepth;
}

// The walls run beside the road only, from its start over its full depth.
void LevelBuilder::SpawnSideWalls(const Vector3& roadStart, float roadDepth) {
    for (const float side : {1.0f, -1.0f}) {
        SceneObject* wall = engine::Instantiate(invisibleWallTemplate);
        if (!wall) return;
        // Moves each wall out by half of the added width: a 10 unit road widened to 16 puts the
        // walls at 13 instead of 10.
        const float offset = kSideWallOffset + (CourseWidthUnits() - static_cast<float>(roadWidth)) * 0.5f;
        wall->transform()->SetPosition(roadStart + Vector3(side * offset, 0.0f, 0.0f));
        // The negative x scale mirrors the left wall, so both are built from one template.
        wall->transform()->SetLocalScale(Vector3(side, kSideWallHeight, roadDepth));
    }
}

// Sets markers while their distance from the start is below the depth: a road of 25 units gets
// them at 0, 10 and 20, one of 30 units gets the same three, and an empty road none.
void LevelBuilder::SpawnPlaneBorders(const Vector3& roadAreaStartPos, float roadAreaDepth) {
    Vector3 q = roadAreaStartPos;
    for (int count = 0; count < kMaxBordersPerSide && q.z - roadAreaStartPos.z < roadAreaDepth; ++count) {
        SceneObject* marker = engine::Instantiate(planeBorderTemplate);
        if (!marker) return;
        marker->transform()->SetPosition(q);
        q.z += kBorderSpacing;
    }
}

void LevelBuilder::AddGoal(const Vector3& position) {
    SceneObject* goal = engine::Instantiate(goalAreaTemplate);
    if (!goal) return;
    goal->transform()->SetPosition(position);
    CourseWidth::Widen(*goal->transform(), static_cast<float>(roadWidth), CourseWidthUnits());
    GoalArea = goal;
}

// Refreshes UserColor from the saved choice, then collects opponent colours that differ from it by
// id. The result is empty when there is no catalogue.
std::vector<ColorStub> LevelBuilder::BuildOpponentColors() {
    std::vector<ColorStub> colors;
    if (!colorDatabase || colorDatabase->colorStubs.empty()) return colors;
    UserColor = *colorDatabase->getPersistedChosenColor();
    const auto& stubs = colorDatabase->colorStubs;
    // One entry more than the racers, so 4 racers draw from the first 5 and still have at least 4
    // in a large enough catalogue after the user's colour is dropped.
    const std::size_t count = std::min(stubs.size(), static_cast<std::size_t>(NumberOfPlayers + 1));
    for (std::size_t i = 0; i < count; ++i)
        if (stubs[i].id != UserColor.id) colors.push_back(stubs[i]);
    OstraModules::ListHelper::Shuffle(colors);
    return colors;
}

// The list must not be empty, as its size is the divisor. With 3 colours, index 7 takes entry 1 in
// its third round, and its id gets "#3".
ColorStub LevelBuilder::OpponentColor(const std::vector<ColorStub>& colors, std::size_t index) {
    ColorStub color = colors[index % colors.size()];
    // A field larger than the catalogue wears colours twice. Racers find their own vehicle by
    // the colour entry, so a repeat is a distinct entry: the same colour under its own id.
    if (const std::size_t round = index / colors.size(); round > 0) color.id += "#" + std::to_string(round + 1);
    return color;
}

// Spawns in lane order, which is the order LaneCentre and SpawnVehicles rely on when they turn an
// index in Players into a position.
void LevelBuilder::SpawnPlayers() {
    const int userLane = UserLaneIndex();
    const std::vector<ColorStub> colors = BuildOpponentColors();
    if (static_cast<int>(colors.size()) < NumberOfPlayers - 1)
        engine::Log::Warning("LevelBuilder: the colour catalogue has too few colours for {} racers (needs {}); "
                             "some wear one twice", NumberOfPlayers, NumberOfPlayers + 1);
    auto& hooks = RaceHooks::Get();
    for (int k = 0; k < NumberOfPlayers; ++k) {
        if (k == userLane) {
            SpawnPlayer(GetSpawnPosForPlayerIndex(k), "You", UserColor, true);
            continue;
        }
        const std::string name = hooks.randomName ? hooks.randomName() : std::string();
        // Without any catalogue colours everyone wears the user's colour.
        const ColorStub color = colors.empty() ? UserColor : OpponentColor(colors, static_cast<std::size_t>(k));
        SpawnPlayer(GetSpawnPosForPlayerIndex(k), name, color, false);
    }
}

void LevelBuilder::SpawnPlayer(const Vector3& spawnPos, const std::string& playerName, const ColorStub& playerColor, bool isUser) {
    SceneObject* racer = engine::Instantiate(playerTemplate);
    if (!racer) return;
    engine::TemplateRef model;
    if (characterDatabase) {
        const CharacterStub* chosen = characterDatabase->getPersistedChosenCharacter();
        // The user gets the saved character, or an empty reference if none is chosen; each
        // opponent gets a random one.
        model = isUser ? (chosen ? chosen->character : engine::TemplateRef{}) : characterDatabase->getRandomCharacterModel();
    }
    auto& hooks = RaceHooks::Get();
    if (hooks.initializeRacer) hooks.initializeRacer(*racer, playerName, model, playerColor, isUser);
    // A computer racer stays hidden until its control starts.
    if (!isUser) racer->SetActive(false);
    racer->transform()->SetPosition(spawnPos + Vector3(0.0f, kRacerSpawnHeight, kRacerSpawnDepth));
    if (isUser) {
        // Called after the position is set, so the follower finds the racer at its spawn point.
        if (hooks.followUser) hooks.followUser(*racer);
        UserPlayer = racer;
    }
    Players.emplace_back(racer);
}

// Gives every racer its own vehicle in every area up front. Later stages then only need to show a
// vehicle that already exists.
void LevelBuilder::SpawnVehicles() {
    for (std::size_t n = 0; n < AssembleAreas.size(); ++n) {
        AssembleArea* area = AssembleAreas[n].Get();
        if (!area) continue;
        const Vector3 areaPos = area->transform()->position();
        const VehicleCategory category = GeneralVehicleController::GetVehicleCategory(area->VehicleType);
        for (std::size_t k = 0; k < Players.size(); ++k) {
            SceneObject* racer = Players[k].Get();
            if (!racer) continue;
            Vector3 v = areaPos + GetSpawnPosForPlayerIndex(static_cast<int>(k)) +
                        Vector3(0.0f, kVehicleSpawnHeight, kVehicleSpawnDepth);
            // Boats ignore the area's height and usual depth: with the area at z = 50 and its
            // water strip 12 units in, a boat sits at z = 68.
            if (category == VehicleCategory::Water && area->frontWaterArea)
                v = Vector3(v.x, kBoatHeight, areaPos.z + area->frontWaterArea->transform()->localPosition().z + kBoatDepthPastWater);
            SceneObject* vehicle = SpawnVehicle(*area, *racer, v);
            if (!vehicle) continue;
            area->AddPlayerVehicle(racer, vehicle);
            // Only the user's vehicle in the first area starts out visible.
            if (!(n == 0 && IsUser(racer))) vehicle->SetActive(false);
            if (area->VehicleType == VehicleType::Plane) {
                // Neighbouring lanes end up 1.2 units apart in depth.
                const float offset = (k % 2 == 0) ? kPlaneStagger : -kPlaneStagger;
                vehicle->transform()->SetPosition(vehicle->transform()->position() + Vector3(0.0f, 0.0f, offset));
            }
        }
    }
}

// Returns null when the catalogue has no template for the area's vehicle type or the copy fails;
// the caller then leaves that racer without an entry in the area.
SceneObject* LevelBuilder::SpawnVehicle(AssembleArea& area, SceneObject& racer, const Vector3& position) {
    const GeneralVehicleController* catalogue = GeneralVehicleController::Instance.Get();
    const GeneralVehicleInfo* info = catalogue ? catalogue->GetVehicleInfo(area.VehicleType) : nullptr;
    if (!info || !info->vehicleTemplate) {
        engine::Log::Error("LevelBuilder: no vehicle in the catalogue for kind {}", static_cast<int>(area.VehicleType));
        return nullptr;
    }
    SceneObject* vehicle = engine::Instantiate(info->vehicleTemplate);
    if (!vehicle) return nullptr;
    auto& hooks = RaceHooks::Get();
    if (hooks.initializeVehicle) hooks.initializeVehicle(*vehicle, racer, area.VehicleType, area.parkingPlatform.Get());
    vehicle->transform()->SetPosition(position);
    return vehicle;
}

void LevelBuilder::StartControlForAllPlayers() { StartTask(StartControlForOtherPlayersCr()); }

// Starts the user at once, then shows and starts the opponents 0.2 seconds apart. With three
// opponents they go at about 0, 0.2 and 0.4 seconds.
engine::Task LevelBuilder::StartControlForOtherPlayersCr() {
    auto& hooks = RaceHooks::Get();
    if (AssembleAreas.empty() || !AssembleAreas[0]) co_return;
    if (UserPlayer && hooks.startControl) hooks.startControl(*UserPlayer, *AssembleAreas[0]);
    // The loop is suspended between racers, so it walks its own copy; a change to Players
    // meanwhile would otherwise invalidate the iteration.
    const std::vector<Ref<SceneObject>> racers = Players;
    for (const Ref<SceneObject>& racer : racers) {
        if (!racer || IsUser(racer.Get())) continue;
        // Checked again on each turn, because the area may have been destroyed during the wait,
        // for example by a scene reload.
        if (!AssembleAreas[0]) co_return;
        racer->SetActive(true);
        if (hooks.startControl) hooks.startControl(*racer, *AssembleAreas[0]);
        co_await engine::WaitForSeconds(kOpponentStartGap);
    }
}

// Leaves the user's racer alone. StartAllAILogic is the counterpart and clears the same flag.
void LevelBuilder::StopAllAILogic() {
    AllPlayersHasBeenPaused = true;
    auto& hooks = RaceHooks::Get();
    for (const auto& racer : Players)
        if (racer && !IsUser(racer.Get()) && hooks.stopLogic) hooks.stopLogic(*racer);
}

void LevelBuilder::StartAllAILogic() {
    AllPlayersHasBeenPaused = false;
    auto& hooks = RaceHooks::Get();
    for (const auto& racer : Players)
        if (racer && !IsUser(racer.Get()) && hooks.restartLogic) hooks.restartLogic(*racer);
}

void LevelBuilder::startFirstGoldPlatform() {
    if (!AssembleAreas.empty() && AssembleAreas[0]) AssembleAreas[0]->enableGoldItemSpawner();
}

// Finds the area that owns the given platform and returns the platform of the area after it. The
// last area has no successor, so it gives null, as does an unknown platform.
SceneObject* LevelBuilder::GetNextParkingPlatform(const SceneObject* lastVisitedParkingPlatform) const {
    if (!lastVisitedParkingPlatform) return nullptr;
    for (std::size_t i = 0; i + 1 < AssembleAreas.size(); ++i)
        if (AssembleAreas[i] && AssembleAreas[i]->parkingPlatform.Get() == lastVisitedParkingPlatform)
            return AssembleAreas[i + 1] ? AssembleAreas[i + 1]->parkingPlatform.Get() : nullptr;
    return nullptr;
}

// Hands out a newly shuffled set of colours. BuildOpponentColors reads the user's saved choice
// again, so opponents avoid the colour chosen now rather than the one at spawn time.
void LevelBuilder::resetAiPlayerColors() {
    const std::vector<ColorStub> colors = BuildOpponentColors();
    auto& hooks = RaceHooks::Get();
    if (colors.empty() || !hooks.setCharacterColor) return;
    std::size_t next = 0;
    // The counter advances only for computer racers, so the user's lane uses up no colour.
    for (const auto& racer : Players)
        if (racer && !IsUser(racer.Get())) hooks.setCharacterColor(*racer, OpponentColor(colors, next++));
}

}  // namespace kitrace

using kitrace::LevelBuilder;
// Names the editor-set fields for loading. The lower limits keep at least one racer and a positive
// road width, which the lane and widening arithmetic needs.
ENGINE_COMPONENT(LevelBuilder, engine::Component) {
    b.Field("playerTemplate", &LevelBuilder::playerTemplate)
        .Field("assembleAreaTemplate", &LevelBuilder::assembleAreaTemplate)
        .Field("goalAreaTemplate", &LevelBuilder::goalAreaTemplate)
        .Field("invisibleWallTemplate", &LevelBuilder::invisibleWallTemplate)
        .Field("planeBorderTemplate", &LevelBuilder::planeBorderTemplate)
        .Field("playerSkinMaterial", &LevelBuilder::playerSkinMaterial)
        .Field("characterDatabase", &LevelBuilder::characterDatabase)
        .Field("colorDatabase", &LevelBuilder::colorDatabase)
        .Field("NumberOfPlayers", &LevelBuilder::NumberOfPlayers).Range(1, 64)
        .Field("roadWidth", &LevelBuilder::roadWidth).Range(4, 200);
}
