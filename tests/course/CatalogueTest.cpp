/*
 * Checks the catalogues of levels, vehicles, characters and colours, both built in memory and read
 * from the course fixtures. Several lookups take the player's choices from the shared saved
 * record, so the tests change state and ask the catalogue again. A lookup that misses gives the
 * first entry for characters and colours, null for vehicles, and wraps around for levels. The
 * tests that read files show that the list holds references which load on first use, and that
 * errors name the file and the field.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "game/progression/CharacterDatabase.h"
#include "game/progression/ColorDatabase.h"
#include "game/progression/PersistableState.h"
#include "game/race/LevelController.h"
#include "game/vehicles/GeneralVehicleController.h"

using namespace kitrace;
using engine::TemplateRef;

namespace {

// Builds a template in memory with nothing but a name, so these lookups need no asset file.
TemplateRef NamedTemplate(const std::string& name) {
    auto t = std::make_shared<engine::Template>();
    t->root = engine::Json{{"name", name}};
    return TemplateRef{t};
}

CharacterStub Character(const std::string& name, UnlockType type, bool unlocked = false) {
    CharacterStub s;
    s.character = NamedTemplate(name);
    s.unlockType = type;
    s.isUnlocked = unlocked;
    return s;
}

// The record made here is the one the catalogues read on their own, which is how a change to state
// reaches them. It is shared between tests unless reset, hence TearDown.
class CourseCatalogue : public ::testing::Test {
protected:
    void SetUp() override { state = PersistableState::CreateDefault(); }
    void TearDown() override { PersistableState::ResetInstance(); }
    std::shared_ptr<PersistableState> state;
};

}  // namespace

TEST_F(CourseCatalogue, LevelLookupWrapsAroundTheListButKeepsTheUnwrappedNumber) {
    engine::Engine engine;
    auto* controller = engine::SceneObject::Create("Levels")->AddComponent<LevelController>();
    controller->levelDatabase = std::make_shared<LevelDatabase>();
    for (int i = 0; i < 30; ++i) controller->levelDatabase->levels.push_back(std::make_shared<LevelAsset>());
    const auto& levels = controller->levelDatabase->levels;

    struct Case { int levelIndex; int entry; int number; };
    // The entry is the index modulo 30, the number is the index plus one: 36 gives entry 6 and
    // number 37.
    for (const Case c : {Case{0, 0, 1}, Case{29, 29, 30}, Case{30, 0, 31}, Case{36, 6, 37}, Case{61, 1, 62}}) {
        state->levelIndex = c.levelIndex;
        EXPECT_EQ(controller->GetCurrentLevel(), levels[c.entry].get()) << "levelIndex " << c.levelIndex;
        EXPECT_EQ(controller->currentLevelNumber, c.number) << "levelIndex " << c.levelIndex;
    }
    // A damaged counter still lands inside the list.
    EXPECT_EQ(controller->GetLevel(-1), levels[29].get());
    EXPECT_EQ(LevelController::Instance.Get(), controller);

    // With no levels there is nothing to divide by, so the empty list has to be caught before the
    // wrap; the answer is null.
    controller->levelDatabase->levels.clear();
    EXPECT_EQ(controller->GetLevel(3), nullptr);
}

TEST_F(CourseCatalogue, VehicleCategoriesAndFirstCatalogueEntryWins) {
    struct Case { int type; VehicleCategory category; };
    // Goes through the kinds by number: 2 and 5 are air, 4 and 6 water, the others count as
    // ground, -1 included.
    for (const Case c : {Case{0, VehicleCategory::Ground}, Case{1, VehicleCategory::Ground}, Case{2, VehicleCategory::Air},
                         Case{3, VehicleCategory::Ground}, Case{4, VehicleCategory::Water}, Case{5, VehicleCategory::Air},
                         Case{6, VehicleCategory::Water}, Case{7, VehicleCategory::Ground}, Case{-1, VehicleCategory::Ground}})
        EXPECT_EQ(GeneralVehicleController::GetVehicleCategory(static_cast<VehicleType>(c.type)), c.category) << c.type;

    GeneralVehicleController catalogue;
    // Two entries share a kind and the first one is returned, so the order of the list decides.
    catalogue.generalVehicleInfos = {{VehicleType::Motorbike, NamedTemplate("BikeA"), {}},
                                     {VehicleType::Car, NamedTemplate("Car"), {}},
                                     {VehicleType::Motorbike, NamedTemplate("BikeB"), {}}};
    ASSERT_NE(catalogue.GetVehicleInfo(VehicleType::Motorbike), nullptr);
    EXPECT_EQ(catalogue.GetVehicleInfo(VehicleType::Motorbike)->vehicleTemplate.name(), "BikeA");
    EXPECT_EQ(catalogue.GetVehicleInfo(VehicleType::Plane), nullptr);
}

TEST_F(CourseCatalogue, CharacterLookupsFallBackToTheFirstEntry) {
    CharacterDatabase db;
    EXPECT_EQ(db.getCharacterStub("Robot"), nullptr);  // an empty catalogue gives none, not a crash
    db.characterStubs = {Character("Racer", UnlockType::CoinShop, true), Character("Robot", UnlockType::CoinShop),
                         Character("Robot", UnlockType::VideoShop)};

    struct Case { std::string key; std::size_t entry; };
    // The lookups return addresses inside characterStubs, so a pointer holds just until that
    // vector is replaced or grows. "Robot" appears at 1 and 2 and gives 1.
    for (const Case& c : {Case{"Robot", 1}, Case{"Racer", 0}, Case{"Removed", 0}, Case{"", 0}})
        EXPECT_EQ(db.getCharacterStub(c.key), &db.characterStubs[c.entry]) << "key \"" << c.key << "\"";

    state->currentCharacter = "Robot";
    EXPECT_EQ(db.getPersistedChosenCharacter(), &db.characterStubs[1]);
    state->currentCharacter = "Gone";
    EXPECT_EQ(db.getPersistedChosenCharacter(), &db.characterStubs[0]);
    EXPECT_EQ(state->currentCharacter, "Gone");  // the saved choice stays until the user picks again

    EXPECT_EQ(db.characterStubs[1].videoId(), "character_Robot");
    EXPECT_EQ(CharacterStub{}.videoId(), "character_");
}

TEST_F(CourseCatalogue, AvailabilityAndShopVisibility) {
    const CharacterStub freeOne = Character("Racer", UnlockType::CoinShop, true);
    const CharacterStub bought = Character("Knight", UnlockType::CoinShop);
    // A one-time offer stays out of the shop until it is claimed; a coin-shop character shows
    // there before it is bought.
    const CharacterStub offer = Character("Astronaut", UnlockType::OneTimeOffer);
    EXPECT_TRUE(freeOne.isAvailable());
    EXPECT_FALSE(bought.isAvailable());
    EXPECT_TRUE(bought.isVisible());
    EXPECT_FALSE(offer.isVisible());

    // Availability comes from either the stub's own flag or the saved list of names, so the same
    // stubs change their answers without being touched.
    state->unlockedCharacters = {"Knight", "Astronaut"};
    EXPECT_TRUE(bought.isAvailable());
    EXPECT_TRUE(offer.isVisible());
    EXPECT_TRUE(offer.isAvailable());

    ColorStub red{{1, 0, 0, 1}, {}, "red", false, 100, UnlockType::CoinShop};
    EXPECT_FALSE(red.isAvailable());
    state->unlockedColors = {"red"};
    EXPECT_TRUE(red.isAvailable());
    EXPECT_EQ(red.videoId(), "color_red");
}

TEST_F(CourseCatalogue, OneTimeOffersGoInOrderThenRotateOverTheUnclaimed) {
    CharacterDatabase db;
    db.characterStubs = {Character("Racer", UnlockType::CoinShop, true), Character("A", UnlockType::OneTimeOffer),
                         Character("Robot", UnlockType::VideoShop), Character("B", UnlockType::OneTimeOffer),
                         Character("C", UnlockType::OneTimeOffer)};
    auto offerName = [&] {
        const CharacterStub* s = db.getOneTimeOfferToShow();
        return s ? s->name() : std::string("none");
    };
    EXPECT_EQ(offerName(), "A");
    // While some offers are unseen, the first unseen one in catalogue order is given; entries with
    // other unlock types are passed over.
    state->oneTimeOfferCharactersShown = {"A"};
    state->oneTimeOffersShown = 1;
    EXPECT_EQ(offerName(), "B");

    state->oneTimeOfferCharactersShown = {"A", "B", "C"};
    struct Case { int shown; std::vector<std::string> claimed; std::string offer; };
    // Once all have been shown, the count picks from the unclaimed by remainder. Shown 4 over A,
    // B, C gives 4 % 3 = 1, so B; with B claimed, 3 % 2 = 1 gives C; with nothing left there is no
    // offer.
    for (const Case& c : {Case{3, {}, "A"}, Case{4, {}, "B"}, Case{5, {}, "C"}, Case{3, {"B"}, "C"},
                          Case{4, {"B"}, "A"}, Case{7, {"A", "B", "C"}, "none"}}) {
        state->oneTimeOffersShown = c.shown;
        state->unlockedCharacters = c.claimed;
        EXPECT_EQ(offerName(), c.offer) << "shown " << c.shown << ", claimed " << c.claimed.size();
    }
}

TEST_F(CourseCatalogue, ColorLookupsFallBackToTheFirstEntry) {
    ColorDatabase db;
    EXPECT_EQ(db.getPersistedChosenColor(), nullptr);
    db.colorStubs = {ColorStub{{}, {}, "blue", true}, ColorStub{{}, {}, "orange"}};
    state->currentColor = "orange";
    EXPECT_EQ(db.getPersistedChosenColor(), &db.colorStubs[1]);
    state->currentColor = "";
    EXPECT_EQ(db.getPersistedChosenColor(), &db.colorStubs[0]);
    EXPECT_EQ(db.getColorStub("purple"), &db.colorStubs[0]);
}

TEST_F(CourseCatalogue, LevelDataReadsFromFilesAndNamesTheBadField) {
    // The asset root is shared by the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const auto saved = engine::Assets::Root();
    engine::Assets::SetRoot(KITRACE_SOURCE_DIR "/tests/fixtures/course");
    // Drops assets cached under another root, which could otherwise be returned for the same
    // names.
    engine::Assets::ClearCache();
    engine::Engine engine;
    auto db = engine::Assets::Load<LevelDatabase>("data/Levels");
    ASSERT_EQ(db->levels.size(), 2u);
    const LevelAsset& two = *db->levels[0];
    ASSERT_EQ(two.levelSegments.size(), 2u);
    EXPECT_EQ(two.levelSegments[0].vehicleType, VehicleType::Car);
    EXPECT_EQ(two.levelSegments[1].vehicleType, VehicleType::Motorbike);
    EXPECT_EQ(two.levelSegments[1].goldPlatformType, GoldPlatformType::CenteredRaised);
    ASSERT_EQ(two.levelSegments[0].obstacleSegmentInfos.size(), 2u);
    EXPECT_TRUE(two.levelSegments[0].obstacleSegmentInfos[1].flipX);
    EXPECT_EQ(two.levelSegments[0].obstacleSegmentInfos[0].obstacleSegment.name(), "Road30");

    // Caught by hand because the error's contents matter: the file with its extension and the path
    // to the field inside it.
    try {
        engine::Assets::Load<LevelAsset>("data/levels/BadKind");
        ADD_FAILURE() << "a stage with an unknown vehicle kind loaded";
    } catch (const engine::AssetError& e) {
        EXPECT_EQ(e.file, "data/levels/BadKind.json");
        EXPECT_EQ(e.where, "/levelSegments/0/vehicleType");
    }
    engine::Assets::ClearCache();
    engine::Assets::SetRoot(saved);
}

TEST_F(CourseCatalogue, TheLevelListReadsALevelWhenItIsFirstPlayed) {
    const auto saved = engine::Assets::Root();
    engine::Assets::SetRoot(KITRACE_SOURCE_DIR "/tests/fixtures/course");
    engine::Engine engine;
    auto* controller = engine::SceneObject::Create("Levels")->AddComponent<LevelController>();
    controller->levelDatabase = engine::Assets::Load<LevelDatabase>("data/Levels");
    const auto& levels = controller->levelDatabase->levels;
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1].name(), "data/levels/Flying");
    EXPECT_FALSE(levels[0].loaded() || levels[1].loaded()) << "the list alone reads no level";
    const auto flying = controller->GetLevel(1);
    ASSERT_NE(flying, nullptr);
    EXPECT_FALSE(flying->levelSegments.empty());
    EXPECT_TRUE(levels[1].loaded());
    EXPECT_FALSE(levels[0].loaded()) << "only the level played is read";
    // 3 % 2 = 1 is the entry already read, so the same object comes back.
    EXPECT_EQ(controller->GetLevel(3), flying) << "read once, then kept";

    // The list still names a missing file or one outside the assets where it is; a level file
    // that does not load names itself when it is first used.
    struct Case { engine::Json entry; const char* expected; };
    for (const Case& c : {Case{"@data/levels/Missing", "an asset that exists"}, Case{"@../course/data/levels/Two", "leaves it"},
                          Case{42, "an asset reference"}}) {
        // The context carries the name of the file being read, which is what the error reports for
        // a bad entry in the list.
        engine::LoadContext ctx("data/Levels.json");
        engine::LazyAsset<LevelAsset> level;
        try {
            engine::Codec<engine::LazyAsset<LevelAsset>>::Read(level, c.entry, ctx);
            ADD_FAILURE() << c.entry.dump() << " was taken";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(e.file, "data/Levels.json") << c.entry.dump();
            EXPECT_NE(e.expected.find(c.expected), std::string::npos) << c.entry.dump() << ": " << e.expected;
        }
    }
    engine::LoadContext ctx("data/Levels.json");
    engine::LazyAsset<LevelAsset> bad;
    // BadKind exists, so reading the reference succeeds; its contents are parsed at the first
    // dereference below, and the error then names the level file instead of the list.
    engine::Codec<engine::LazyAsset<LevelAsset>>::Read(bad, "@data/levels/BadKind", ctx);
    try {
        (void)bad->levelSegments.size();
        ADD_FAILURE() << "a stage with an unknown vehicle kind loaded";
    } catch (const engine::AssetError& e) {
        EXPECT_EQ(e.file, "data/levels/BadKind.json");
        EXPECT_EQ(e.where, "/levelSegments/0/vehicleType");
    }
    engine::Assets::SetRoot(saved);
}
