#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "game/assembly/AssembleArea.h"
#include "game/progression/CharacterDatabase.h"
#include "game/progression/ColorDatabase.h"
#include "game/race/LevelAsset.h"

namespace kitrace {

/// Lays a level out along +z from the origin: per stage an assembly area, its road pieces and
/// side walls (and border markers on flying stages); the goal after the last stage; the racers
/// side by side in the first area; one parked vehicle per racer per area. It is also the
/// registry through which the race reaches racers, areas and the goal.
class LevelBuilder : public engine::Component {
public:
    static inline engine::Ref<LevelBuilder> Instance;
    /// The user's colour as last chosen; recomputed by every spawn.
    static inline ColorStub UserColor;

    engine::TemplateRef playerTemplate;
    engine::TemplateRef assembleAreaTemplate;
    engine::TemplateRef goalAreaTemplate;
    engine::TemplateRef invisibleWallTemplate;
    engine::TemplateRef planeBorderTemplate;
    /// Racers' materials whose name contains this one's take the racer's colour on skins with
    /// real colours.
    std::shared_ptr<engine::Material> playerSkinMaterial;
    std::shared_ptr<CharacterDatabase> characterDatabase;
    std::shared_ptr<ColorDatabase> colorDatabase;
    int NumberOfPlayers = 4;  ///< racers including the user
    /// The field was chosen from outside (a measured run's racer count): a level's own field
    /// size does not replace it. A tournament round's size always does.
    bool keepNumberOfPlayers = false;
    int roadWidth = 20;       ///< units across the course, for lanes and flying borders

    std::vector<engine::Ref<AssembleArea>> AssembleAreas;
    engine::Ref<engine::SceneObject> GoalArea;
    std::vector<engine::Ref<engine::SceneObject>> Players;  ///< lane order, the user among them
    engine::Ref<engine::SceneObject> UserPlayer;
    bool AllPlayersHasBeenPaused = false;
    std::shared_ptr<const LevelAsset> levelAsset;

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;

    void SpawnLevel(std::shared_ptr<const LevelAsset> spawnLevelAsset);
    /// Lane offset (x, 0, 0) for a racer index: lanes split the course width evenly.
    engine::Vector3 GetSpawnPosForPlayerIndex(int playerIndex) const;
    /// Units across the course as laid out: roadWidth, or wider for a field it cannot hold.
    float CourseWidthUnits() const { return courseWidth_ > 0.0f ? courseWidth_ : static_cast<float>(roadWidth); }
    bool IsWidened() const { return CourseWidthUnits() > static_cast<float>(roadWidth); }
    /// Where a racer's own stretch of the course is centred across (x): its lane on a widened
    /// course, the course centre otherwise.
    float LaneCentre(const engine::SceneObject* racer) const;
    /// The user's lane: half the racers, halves rounded to even.
    int UserLaneIndex() const;
    void StartControlForAllPlayers();
    void StopAllAILogic();
    void StartAllAILogic();
    void startFirstGoldPlatform();
    /// The parking platform of the area after the one given; none for the last or an unknown one.
    engine::SceneObject* GetNextParkingPlatform(const engine::SceneObject* lastVisitedParkingPlatform) const;
    /// Recolours the computer racers so none wears the user's (possibly new) colour.
    void resetAiPlayerColors();
    /// The opponents' colours: catalogue entries 0..NumberOfPlayers without the user's, shuffled.
    std::vector<ColorStub> BuildOpponentColors();
    /// colors[index], wrapping around; a repeat carries its own id so it names one racer only.
    static ColorStub OpponentColor(const std::vector<ColorStub>& colors, std::size_t index);

private:
    void SpawnPlatforms();
    /// Where the user's share of an area's parts lies.
    AssembleArea::NearStretch UserNearStretch(const AssembleArea& area, float share) const;
    float SpawnStageRoad(const LevelSegment& stage, engine::Vector3& position);
    void SpawnSideWalls(const engine::Vector3& roadStart, float roadDepth);
    void SpawnPlaneBorders(const engine::Vector3& roadAreaStartPos, float roadAreaDepth);
    void AddGoal(const engine::Vector3& position);
    void SpawnPlayers();
    void SpawnPlayer(const engine::Vector3& spawnPos, const std::string& playerName, const ColorStub& playerColor, bool isUser);
    void SpawnVehicles();
    engine::SceneObject* SpawnVehicle(AssembleArea& area, engine::SceneObject& racer, const engine::Vector3& position);
    bool IsUser(const engine::SceneObject* racer) const { return racer && racer == UserPlayer.Get(); }
    engine::Task StartControlForOtherPlayersCr();

    float courseWidth_ = 0.0f;  ///< units, set by SpawnLevel for its field
};

}  // namespace kitrace
