/*
 * Checks the authored data against rules that loading alone does not enforce, adding one message
 * per finding to a shared list. CheckGameData builds an inspection copy of the race template,
 * finds the controllers in it and hands their databases to the helpers; languages, reward wheels
 * and tournaments are read from assets of their own. Helpers that need a template's components
 * build a copy, read it and destroy it, so no component pointer may outlive its copy. CheckLevels
 * first collects what the levels use and then looks each kind up once.
 */
#include "app/GameDataCheck.h"

#include <cmath>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "game/assembly/GoldItemController.h"
#include "game/assembly/VehicleItem.h"
#include "game/course/ObstacleSegment.h"
#include "game/course/PadSurfaces.h"
#include "game/course/RoadObstacle.h"
#include "game/course/SlowDownObstacle.h"
#include "game/course/SpeedPad.h"
#include "game/modes/TournamentLevelDatabase.h"
#include "game/modules/Localization/LocalizationController.h"
#include "game/progression/ColorDatabase.h"
#include "game/race/LevelAsset.h"
#include "game/race/LevelBuilder.h"
#include "game/race/LevelController.h"
#include "game/race/LevelDatabase.h"
#include "game/screens/RewardWheel.h"
#include "game/vehicles/FlyingVehicle.h"
#include "game/vehicles/GeneralVehicleController.h"
#include "game/vehicles/RowingBoat.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

using namespace engine;

namespace {

// Asset names without the extension, as the loaders take them; ".json" is added for existence
// tests and messages.
constexpr const char* kRaceTemplate = "templates/course/Race";
constexpr const char* kWinTemplate = "templates/screens/WinView";
constexpr const char* kTournamentData = "data/TournamentLevelDatabase";

/// The tournament's rounds must be playable: the start reads the first, the place tests need
/// someone left to survive.
void CheckTournament(std::vector<std::string>& out) {
    if (!Assets::Exists(std::string(kTournamentData) + ".json")) return;  // a game without tournaments
    try {
        // Validate writes its own messages, which are passed on unchanged. A file that fails to
        // load adds nothing here.
        for (auto& p : Assets::Load<TournamentLevelDatabase>(kTournamentData)->Validate()) out.push_back(p);
    } catch (const AssetError&) {
        // reported in full by the load check
    }
}

/// Every shipped language file parses, once per code: the game plays on without a broken one
/// (its texts fall back to the default language), so only the check says so.
void CheckLanguages(std::vector<std::string>& out) {
    using OstraModules::Localization::LocalizationController;
    using OstraModules::Localization::LocalizationSettings;
    const std::string file = std::string(LocalizationController::kSettings) + ".json";
    if (!Assets::Exists(file)) return;
    try {
        const auto settings = Assets::Load<LocalizationSettings>(LocalizationController::kSettings);
        std::set<std::string> codes;
        for (std::size_t i = 0; i < settings->languages.size(); ++i) {
            const auto& l = settings->languages[i];
            const std::string where = file + ": at /languages/" + std::to_string(i);
            // insert reports false when the code is already in the set, so for en, de, en the
            // message names index 2, the later entry. The other checks still run on that entry.
            if (!codes.insert(l.languageCode()).second)
                out.push_back(where + ": expected a language not listed before (" + l.languageCode() + ")");
            // The missing file is tested first because the next branch reads through the pointer.
            // A file that did not parse brings its own error text.
            if (!l.xmlFile) out.push_back(where + "/xmlFile: expected a language file");
            else if (!l.xmlFile->parsed) out.push_back(where + "/xmlFile: " + l.xmlFile->error);
        }
    } catch (const AssetError&) {
        // reported in full by the load check
    }
}

/// The win screen's wheel needs bands to read a multiplier from, in ascending order.
void CheckRewardWheels(std::vector<std::string>& out) {
    if (!Assets::Exists(std::string(kWinTemplate) + ".json")) return;  // the template check names a missing screen
    SceneObject* win = nullptr;
    try {
        // From here on this function must destroy the copy. The wheels found below belong to it,
        // so they are read before the Destroy at the end.
        win = BuildForInspection(*Template::Load(kWinTemplate));
    } catch (const AssetError&) {
        return;  // reported in full by the load check
    }
    for (const RewardWheel* wheel : win->GetComponentsInChildren<RewardWheel>(true)) {
        const std::string where = std::string(kWinTemplate) + ".json: at " + wheel->name() + "/scoreAngles";
        if (wheel->scoreAngles.empty()) out.push_back(where + ": expected at least one band");
        // Compares each band with the one before, so none or a single band passes through without
        // a test. Equal angles fail as well: 30, 60, 60 is reported at index 2, since the last
        // band would cover nothing.
        for (std::size_t i = 1; i < wheel->scoreAngles.size(); ++i)
            if (wheel->scoreAngles[i].maxAngle <= wheel->scoreAngles[i - 1].maxAngle)
                out.push_back(where + "/" + std::to_string(i) + ": expected a maxAngle above the band before (ascending)");
    }
    Destroy(win);
}

/// Whether a template's copy carries a component of type T at its root.
template <class T>
bool RootCarries(const TemplateRef& t) {
    // An unset reference answers false, so callers report a missing template and one without the
    // component in the same message.
    if (!t) return false;
    SceneObject* copy = BuildForInspection(*t.ptr);
    // Stored as a bool before the copy goes, because the component pointer would dangle after
    // Destroy.
    const bool has = copy->GetComponent<T>() != nullptr;
    Destroy(copy);
    return has;
}

/// Speed and slow-down pads need a surface to scroll and flash; without one they would do nothing.
void CheckPads(const TemplateRef& piece, std::vector<std::string>& out) {
    // piece must be set, as it is used without a test; CheckLevels makes sure of that and calls
    // this once per distinct piece.
    SceneObject* copy = BuildForInspection(*piece.ptr);
    for (const RoadObstacle* obstacle : copy->GetComponentsInChildren<RoadObstacle>(true)) {
        // Other road obstacles carry no such rule and are passed over.
        if (!dynamic_cast<const SpeedPad*>(obstacle) && !dynamic_cast<const SlowDownObstacle*>(obstacle)) continue;
        // Problem answers with an empty string when there is nothing to report; its text otherwise
        // becomes the end of the message.
        if (const std::string problem = PadSurfaces::Problem(*obstacle->sceneObject()); !problem.empty())
            out.push_back(piece.ptr->file + ": at " + obstacle->sceneObject()->name + ": " + problem);
    }
    Destroy(copy);
}

/// Road length of a stage: the sum of its pieces' depths.
float RoadDepth(const LevelSegment& segment) {
    // Repeated entries count each time, as every one adds road: pieces of depth 20, 20 and 35 give
    // 75. Unset references and pieces without an ObstacleSegment on the root add nothing;
    // CheckLevels reports the latter.
    float depth = 0.0f;
    for (const auto& info : segment.obstacleSegmentInfos) {
        if (!info.obstacleSegment) continue;
        SceneObject* copy = BuildForInspection(*info.obstacleSegment.ptr);
        if (const auto* piece = copy->GetComponent<ObstacleSegment>()) depth += piece->zDepth;
        Destroy(copy);
    }
    return depth;
}

/// An air stage must be long enough to climb and level out before the descent begins, or the
/// vehicle would pitch up and down at once.
void CheckFlightRoad(const LevelSegment& segment, const GeneralVehicleController* catalogue, const std::string& where,
                     std::vector<std::string>& out) {
    // Without a catalogue there is no vehicle to measure against, and CheckGameData has already
    // reported that. Stages for vehicles that don't fly have no minimum length.
    if (!catalogue || GeneralVehicleController::GetVehicleCategory(segment.vehicleType) != VehicleCategory::Air) return;
    const GeneralVehicleInfo* info = catalogue->GetVehicleInfo(segment.vehicleType);
    if (!info || !info->vehicleTemplate) return;  // named by the catalogue check
    SceneObject* copy = BuildForInspection(*info->vehicleTemplate.ptr);
    const auto* flyer = copy->GetComponent<FlyingVehicle>();
    // The minimum comes from the flight settings of this very vehicle, so changing them can make a
    // stage that passed before too short. It is worked out while the copy still exists.
    const float needed = flyer ? FlyingVehicle::MinimumRoadDepth(flyer->flying) : 0.0f;
    Destroy(copy);
    const float depth = RoadDepth(segment);
    // The minimum is rounded up and the found depth cut down, so the message can't show two equal
    // numbers: 120.4 needed and 120.3 found reads "at least 121 ... found 120". The test itself
    // uses the exact values.
    if (flyer && depth < needed)
        out.push_back(where + "/obstacleSegmentInfos: expected at least " + std::to_string(static_cast<int>(std::ceil(needed))) +
                      " units of road for a " + Codec<VehicleType>::Write(segment.vehicleType).get<std::string>() +
                      " to climb before it descends, found " + std::to_string(static_cast<int>(depth)));
}

// Either controller pointer may be null. A missing catalogue skips the vehicle checks, while a
// missing gold controller is treated as one without entries.
void CheckLevels(const LevelDatabase& db, const GeneralVehicleController* catalogue, const GoldItemController* gold,
                 std::vector<std::string>& out) {
    const std::string file = db.name + ".json";
    if (db.levels.empty()) out.push_back(file + ": at /levels: expected at least one level");
    // Filled during the walk over the levels. Sets keep a vehicle or gold platform used by many
    // stages from being reported many times; pieces holds the paths already looked at.
    std::set<VehicleType> kinds;
    std::set<GoldPlatformType> goldKinds;
    std::set<std::string> pieces;
    for (std::size_t i = 0; i < db.levels.size(); ++i) {
        const std::string where = file + ": at /levels/" + std::to_string(i);
        std::shared_ptr<LevelAsset> level;
        try {
            level = db.levels[i].get();  // read on first use: a bad file is found here
        } catch (const AssetError& e) {
            out.push_back(where + ": expected a level that loads (" + e.what() + ")");
            continue;
        }
        if (!level) {
            out.push_back(where + ": expected a level asset");
            continue;
        }
        if (level->levelSegments.empty()) out.push_back(where + " (" + level->name + "): expected at least one stage");
        for (std::size_t k = 0; k < level->levelSegments.size(); ++k) {
            const LevelSegment& segment = level->levelSegments[k];
            CheckFlightRoad(segment, catalogue, level->name + ".json: at /levelSegments/" + std::to_string(k), out);
            kinds.insert(segment.vehicleType);
            // None stands for a stage without gold platforms; collecting it would demand an entry
            // for it below.
            if (segment.goldPlatformType != GoldPlatformType::None) goldKinds.insert(segment.goldPlatformType);
            for (const auto& info : segment.obstacleSegmentInfos) {
                // The null test must come first, since the path is read through the pointer.
                // insert then fails for a piece seen before, so one shared by ten stages is
                // inspected once.
                if (!info.obstacleSegment || !pieces.insert(info.obstacleSegment.ptr->path).second) continue;
                if (!RootCarries<ObstacleSegment>(info.obstacleSegment))
                    out.push_back(info.obstacleSegment.ptr->file + ": at /components: expected an ObstacleSegment on the root");
                else
                    CheckPads(info.obstacleSegment, out);
            }
        }
    }
    // A stage naming a gold platform set that nobody builds would silently get none.
    for (GoldPlatformType kind : goldKinds) {
        // A null controller or entry and an entry without a template all lead to the same message.
        const GoldPlatformInfo* info = gold ? gold->GetPlatformInfo(kind) : nullptr;
        if (!info || !info->goldItemPlatformParentTemplate)
            out.push_back(std::string(kRaceTemplate) + ".json: at goldPlatformInfos: expected an entry with a template for " +
                          Codec<GoldPlatformType>::Write(kind).dump() + ", which the levels use");
    }
    // The caller has already reported the missing catalogue, and every check below looks something
    // up in it.
    if (!catalogue) return;
    for (VehicleType kind : kinds) {
        const GeneralVehicleInfo* info = catalogue->GetVehicleInfo(kind);
        const std::string name = Codec<VehicleType>::Write(kind).dump();
        // The checks after this one read through info, so the loop moves on to the next kind.
        if (!info) {
            out.push_back(std::string(kRaceTemplate) + ".json: at generalVehicleInfos: expected an entry for " + name +
                          ", which the levels use");
            continue;
        }
        if (!RootCarries<Vehicle>(info->vehicleTemplate))
            out.push_back(std::string(kRaceTemplate) + ".json: at generalVehicleInfos (" + name +
                          "): expected a vehicleTemplate with a Vehicle on its root");
        // Tested again because RootCarries accepts an unset reference, while building a copy reads
        // through it.
        if (info->vehicleTemplate) {
            // Its first oar paces a rowing boat: without one it could never gain speed.
            SceneObject* copy = BuildForInspection(*info->vehicleTemplate.ptr);
            // Applies only when the template has a RowingBoat on its root; other vehicles pass
            // without a message.
            if (const auto* boat = copy->GetComponent<RowingBoat>(); boat && boat->paddles.empty())
                out.push_back(info->vehicleTemplate.ptr->file + ": at RowingBoat/paddles: expected at least one Paddle");
            Destroy(copy);
        }
        if (!RootCarries<VehicleItem>(info->vehicleItemTemplate))
            out.push_back(std::string(kRaceTemplate) + ".json: at generalVehicleInfos (" + name +
                          "): expected a vehicleItemTemplate with a VehicleItem on its root");
    }
}

}  // namespace

// Languages come first because they don't depend on the race template. If that template is missing
// or fails to load, the function returns early and the wheel and tournament checks are left out
// too.
std::vector<std::string> CheckGameData() {
    std::vector<std::string> out;
    CheckLanguages(out);
    if (!Assets::Exists(std::string(kRaceTemplate) + ".json")) {
        out.push_back(std::string(kRaceTemplate) + ".json: expected the race objects' template");
        return out;
    }
    SceneObject* race = nullptr;
    try {
        race = BuildForInspection(*Template::Load(kRaceTemplate));
    } catch (const AssetError& e) {
        out.push_back(e.what());  // the load check reports it in full; nothing more can be checked
        return out;
    }
    // These pointers, and the gold controller fetched below, belong to the race copy and are valid
    // only until it is destroyed.
    const auto* catalogue = race->GetComponentInChildren<GeneralVehicleController>(true);
    const auto* levels = race->GetComponentInChildren<LevelController>(true);
    const auto* builder = race->GetComponentInChildren<LevelBuilder>(true);
    if (!catalogue) out.push_back(std::string(kRaceTemplate) + ".json: expected a GeneralVehicleController");
    // The null test on levels guards the member access after it. Without a LevelController both
    // this message and the one about rewardDatabase appear.
    if (!levels || !levels->levelDatabase) out.push_back(std::string(kRaceTemplate) + ".json: expected a LevelController with its levelDatabase");
    else CheckLevels(*levels->levelDatabase, catalogue, race->GetComponentInChildren<GoldItemController>(true), out);
    if (!levels || !levels->rewardDatabase) out.push_back(std::string(kRaceTemplate) + ".json: expected a LevelController with its rewardDatabase");
    else for (auto& p : levels->rewardDatabase->Validate()) out.push_back(p);
    // One colour more than NumberOfPlayers is required: with 5 players, 6 colours pass and 5 are
    // reported. The size is cast to int so that both sides of the comparison are signed.
    if (!builder || !builder->colorDatabase) {
        out.push_back(std::string(kRaceTemplate) + ".json: expected a LevelBuilder with its colorDatabase");
    } else if (static_cast<int>(builder->colorDatabase->colorStubs.size()) < builder->NumberOfPlayers + 1) {
        out.push_back(builder->colorDatabase->name + ".json: at /colorStubs: expected at least " +
                      std::to_string(builder->NumberOfPlayers + 1) + " colours (NumberOfPlayers + 1), found " +
                      std::to_string(builder->colorDatabase->colorStubs.size()));
    }
    // Must stay after the last use of catalogue, levels and builder. The two checks that follow
    // load their own assets.
    Destroy(race);
    CheckRewardWheels(out);
    CheckTournament(out);
    return out;
}

}  // namespace kitrace
