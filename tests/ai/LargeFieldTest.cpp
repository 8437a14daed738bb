#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "game/assembly/ParkingPlatform.h"
#include "game/race/Autoplay.h"
#include "game/race/CourseWidth.h"
#include "tests/course/CourseFixture.h"
#include "tests/fixtures/game/GameFixture.h"

using namespace kitrace;
using engine::SceneObject;

namespace {
class AiLargeField : public CourseFixture {};
}  // namespace

// Racers find their own vehicle by their colour entry: a field larger than the catalogue must
// still give every racer an entry of its own, or parts go to someone else's vehicle.
TEST_F(AiLargeField, EveryRacerOfAFieldLargerThanTheCatalogueHasItsOwnColourEntry) {
    std::vector<ColorStub> given;
    RaceHooks::Get().initializeRacer = [&](SceneObject&, const std::string&, const engine::TemplateRef&, const ColorStub& color,
                                           bool) { given.push_back(color); };
    builder->NumberOfPlayers = 20;
    builder->SpawnLevel(Level("Two"));
    ASSERT_EQ(given.size(), 20u);
    std::set<std::string> ids, colours;
    for (const ColorStub& c : given) {
        ids.insert(c.id);
        colours.insert(fmt::format("{} {} {}", c.color.r, c.color.g, c.color.b));
    }
    EXPECT_EQ(ids.size(), given.size());
    EXPECT_LT(colours.size(), given.size());  // colours do repeat; only the entries differ

    std::vector<std::string> recoloured;
    RaceHooks::Get().setCharacterColor = [&](SceneObject&, const ColorStub& c) { recoloured.push_back(c.id); };
    builder->resetAiPlayerColors();
    EXPECT_EQ(std::set<std::string>(recoloured.begin(), recoloured.end()).size(), 19u);
}

// Sixty-four racers side by side on a road authored for a few: the course widens until every
// lane holds the widest vehicle, and the walls and platforms follow it out.
TEST_F(AiLargeField, AFieldTooLargeForTheRoadGetsACourseWithALaneForEveryVehicle) {
    builder->NumberOfPlayers = 64;
    builder->SpawnLevel(Level("Two"));
    const float width = builder->CourseWidthUnits();
    EXPECT_FLOAT_EQ(width, 65 * CourseWidth::minLaneWidth);
    ASSERT_EQ(builder->Players.size(), 64u);
    for (std::size_t k = 0; k < builder->Players.size(); ++k) {
        const float x = builder->Players[k]->transform()->position().x;
        EXPECT_LT(std::fabs(x), width * 0.5f - CourseWidth::minLaneWidth * 0.5f) << "lane " << k;
        if (k > 0) EXPECT_GE(x - builder->Players[k - 1]->transform()->position().x, CourseWidth::minLaneWidth - 1e-3f) << "lane " << k;
    }
    const AssembleArea& first = *builder->AssembleAreas[0];
    EXPECT_FLOAT_EQ(first.assemblePlatform->transform()->localScale().x, width);
    EXPECT_FLOAT_EQ(first.width, width * 0.5f - first.borderMargin) << "parts are scattered over all of it";
    std::vector<float> walls;
    for (auto* root : engine->Roots())
        if (root->name == "Wall") walls.push_back(root->transform()->position().x);
    ASSERT_FALSE(walls.empty());
    for (float x : walls) EXPECT_FLOAT_EQ(std::fabs(x), width * 0.5f);
    EXPECT_EQ(builder->LaneCentre(builder->Players[0].Get()), builder->Players[0]->transform()->position().x);

    builder->NumberOfPlayers = 4;  // the small field again: the authored road
    builder->AssembleAreas.clear();
    builder->Players.clear();
    builder->SpawnLevel(Level("Two"));
    EXPECT_FALSE(builder->IsWidened());
    EXPECT_EQ(builder->LaneCentre(builder->Players[0].Get()), 0.0f);
}

// The real game with sixty-four racers on a level, handed to `check` before the first race.
template <class Check>
void WithSixtyFourRacers(int level, std::uint64_t seed, Check check) {
    engine::Prefs::Open(":memory:");
    engine::Assets::ClearCache();
    test::ResetGameStatics();
    {
        engine::Engine e;
        e.scenes().SetBuildScenes(engine::ProjectSettings::Get().scenes);
        AutoplayOptions options;
        options.racers = 64;
        options.level = level;
        options.seed = seed;
        Autoplay autoplay(e, options);
        check(autoplay);
    }
    test::ResetGameStatics();
    engine::Prefs::Close();
}

// The real game's areas for sixty-four racers: a parking spot for each computer racer, and the
// parked vehicles of an area clear of each other.
TEST(AiLargeFieldGame, EveryAreaParksSixtyFourVehiclesSideBySide) {
    WithSixtyFourRacers(6, 3, [](Autoplay& autoplay) {
        ASSERT_TRUE(autoplay.ReachStartScreen());
        const LevelBuilder& builder = *LevelBuilder::Instance;
        ASSERT_GE(builder.AssembleAreas.size(), 2u);
        for (const auto& area : builder.AssembleAreas) {
            const auto* parking = area->parkingPlatform->GetComponent<ParkingPlatform>();
            ASSERT_NE(parking, nullptr);
            EXPECT_GE(parking->availableParkingSpots.size(), 63u) << "area " << area->AssembleAreaIndex;
            std::vector<engine::Aabb> parked;
            for (const auto& [racer, vehicle] : area->vehicleDictionary())
                if (auto* box = vehicle->GetComponent<engine::BoxCollider>()) parked.push_back(box->bounds());
            ASSERT_EQ(parked.size(), 64u);
            for (std::size_t i = 1; i < parked.size(); ++i)
                EXPECT_LT(parked[i - 1].max.x, parked[i].min.x) << "area " << area->AssembleAreaIndex << ", vehicles " << i - 1 << " and " << i;
        }
    });
}

// A whole race of sixty-four: the last racers of an area used to run across the whole field for
// the parts nobody near them had wanted, and one was still building when time ran out.
TEST(AiLargeFieldGame, SixtyFourRacersAllFinishTheRace) {
    WithSixtyFourRacers(5, 3, [](Autoplay& autoplay) {
        const std::optional<AutoplayRaceResult> result = autoplay.PlayRace();
        ASSERT_TRUE(result);
        ASSERT_EQ(result->arrivals.size(), 64u);
        for (const AutoplayArrival& a : result->arrivals) EXPECT_TRUE(a.frame) << a.name << " did not finish";
    });
}

TEST_F(AiLargeField, ASmallFieldKeepsTheCataloguesOwnEntries) {
    std::vector<std::string> ids;
    RaceHooks::Get().initializeRacer = [&](SceneObject&, const std::string&, const engine::TemplateRef&, const ColorStub& color,
                                           bool isUser) { if (!isUser) ids.push_back(color.id); };
    builder->SpawnLevel(Level("Two"));
    ASSERT_EQ(ids.size(), 3u);
    for (const std::string& id : ids) EXPECT_EQ(id.find('#'), std::string::npos) << id;
}
