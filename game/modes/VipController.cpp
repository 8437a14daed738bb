/*
 * Draws a VIP challenger, finds a city for the offer text, and turns a built level field into a
 * race of two. Name, model and colour are drawn on first read and then kept, so the offer view and
 * the cut race show the same challenger. The path runs from ShowVipOffer, which opens the view and
 * marks the level, through the view's calls to GetUserLocation and the challenger getters, to
 * startVipRace, which cuts the field before it starts the level. Racers, vehicles and loose parts
 * are held by LevelBuilder and its assemble areas, and are edited there in place.
 */
#include "game/modes/VipController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/assembly/AssembleArea.h"
#include "game/modes/GeoLocationController.h"
#include "game/modes/IpLookUpController.h"
#include "game/modes/LocationSettings.h"
#include "game/modes/NameGenerator.h"
#include "game/modes/VipView.h"
#include "game/players/Player.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/screens/UIViewController.h"

namespace kitrace {

namespace {

engine::Rng& Draws() { return engine::RandomStreams::Get("vip"); }

// Alpha counts as well. One 8-bit step is 1/255, about 0.0039, far above the tolerance, so 200/255
// and 201/255 stay different while rounding noise does not split equal colours.
bool SameColor(const engine::Color& a, const engine::Color& b) {
    constexpr float kEpsilon = 1e-4f;  // colours come from 8-bit data: closer than this is the same
    return std::fabs(a.r - b.r) < kEpsilon && std::fabs(a.g - b.g) < kEpsilon && std::fabs(a.b - b.b) < kEpsilon &&
           std::fabs(a.a - b.a) < kEpsilon;
}

// Folds an empty reference into the null that callers already test for.
Player* RacerOf(const engine::Ref<engine::SceneObject>& racer) { return racer ? racer->GetComponent<Player>() : nullptr; }

}  // namespace

std::vector<std::string> VipController::DefaultCities() {
    return {"New York City", "Los Angeles", "Chicago",      "Houston",       "Philadelphia", "Phoenix",
            "San Antonio",   "San Diego",   "Dallas",       "San Jose",      "Jacksonville", "Indianapolis",
            "Austin",        "Columbus",    "Fort Worth",   "Charlotte",     "Detroit",      "El Paso",
            "Memphis",       "Baltimore",   "Seattle",      "Nashville",     "Denver",       "Louisville",
            "Milwaukee",     "Portland",    "Las Vegas",    "Oklahoma City", "Albuquerque",  "Tucson"};
}

void VipController::Awake() { Instance = this; }

void VipController::OnDestroy() {
    // Another instance may have taken the slot by now; clearing it blindly would unhook that one.
    if (Instance.Get() == this) Instance = nullptr;
}

const std::string& VipController::vipPlayerName() {
    // An empty string means "not drawn yet"; the name is then kept for the offer text, the racer's
    // label and the log.
    if (vipPlayerName_.empty()) vipPlayerName_ = NameGenerator::GetRandomName();
    return vipPlayerName_;
}

const engine::TemplateRef* VipController::vipCharacter() {
    // The flag is needed because -1 and an empty colour are valid results: testing the values
    // instead would draw again on each read. It also ties model and colour to one moment, so the
    // user's colour is compared as it stands at the first read.
    if (!challengerDrawn_) {
        challengerDrawn_ = true;
        vipCharacterIndex_ = GetVipCharacter();
        vipColor_ = GetVipColor();
    }
    return vipCharacterIndex_ >= 0 ? &vipCharacters[static_cast<std::size_t>(vipCharacterIndex_)] : nullptr;
}

const std::optional<engine::Color>& VipController::vipColor() {
    // Called for its side effect: it draws the colour if nothing has been read yet.
    vipCharacter();
    return vipColor_;
}

int VipController::GetVipCharacter() {
    if (vipCharacters.empty()) return -1;
    // The size goes in as the upper bound, so the result can index the list only because Range
    // leaves that bound out.
    return Draws().Range(0, static_cast<int>(vipCharacters.size()));
}

std::optional<engine::Color> VipController::GetVipColor() {
    std::optional<engine::Color> user;
    if (const LevelBuilder* builder = LevelBuilder::Instance.Get())
        if (const Player* p = RacerOf(builder->UserPlayer)) user = p->PlayerColor.color;
    // Draw among the others at once: drawing again on a repeat never ends when the list holds
    // only the user's colour.
    std::vector<engine::Color> others;
    // Without a known user racer there is nothing to exclude and the whole list takes part. With
    // red, blue, red listed and a red user, only blue is left.
    for (const engine::Color& c : vipColors)
        if (!user || !SameColor(c, *user)) others.push_back(c);
    if (others.empty()) return std::nullopt;
    return others[static_cast<std::size_t>(Draws().Range(0, static_cast<int>(others.size())))];
}

bool VipController::HasAlreadyShownVipView() const {
    const PersistableState* state = PersistableState::Instance();
    // Only the level index last marked is compared, so a different level counts as not shown yet,
    // and so does a missing state.
    return state && state->latestLevelIndexVipWasShown == state->levelIndex;
}

void VipController::ShowVipOffer() {
    if (auto* views = OstraModules::UI::UIViewController::Instance.Get())
        vipView = views->ShowView<VipView>(false, kViewAnimationTime);
    if (PersistableState* state = PersistableState::Instance()) {
        // The level is marked even when no view controller was there to open the view.
        state->latestLevelIndexVipWasShown = state->levelIndex;
        if (auto* controller = PersistableStateController::Instance()) controller->Save();
    }
}

void VipController::startVipRace() {
    if (vipView) vipView->closeView(kViewAnimationTime);
    GameController* game = GameController::Instance.Get();
    // A race already running keeps its field: the offer only goes away.
    if (game && game->levelIsStarted) return;
    // The cut comes before StartLevel, so the level starts with the two remaining racers already
    // placed.
    RemoveExtraPlayersFromRace();
    if (game) game->StartLevel();
}

void VipController::RemoveExtraPlayersFromRace() {
    LevelBuilder* builder = LevelBuilder::Instance.Get();
    if (!builder) return;
    const engine::SceneObject* user = builder->UserPlayer.Get();
    std::vector<engine::Ref<engine::SceneObject>>& players = builder->Players;
    int challenger = -1;
    // Takes the last live racer that is not the user. With players {user, A, B, C} the challenger
    // is C at index 3.
    for (int i = static_cast<int>(players.size()) - 1; i >= 0 && challenger < 0; --i)
        if (players[static_cast<std::size_t>(i)] && players[static_cast<std::size_t>(i)].Get() != user) challenger = i;
    if (challenger < 0) {
        engine::Log::Info("VipController: the level has no computer racer; the race stays as built");
        return;
    }
    if (Player* vip = RacerOf(players[static_cast<std::size_t>(challenger)])) {
        // Without lists to draw from the challenger keeps its own look.
        if (const std::optional<engine::Color>& c = vipColor()) {
            ColorStub stub = vip->PlayerColor;
            stub.color = stub.secondaryColor = *c;
            stub.id = "vip";
            vip->SetCharacterColor(stub);
        }
        if (const engine::TemplateRef* model = vipCharacter()) vip->SetCharacterModel(*model);
        if (vip->playerNameText) vip->playerNameText->text = vipPlayerName();
    }
    int removed = 0;
    // Walks down so that an erase shifts only entries already visited, which also keeps the
    // challenger index valid until the loop has passed it. In {user, A, B, C} B and A go, removed
    // is 2 and {user, C} remains. Empty references are erased and counted too.
    for (int i = static_cast<int>(players.size()) - 1; i >= 0; --i) {
        const engine::Ref<engine::SceneObject> racer = players[static_cast<std::size_t>(i)];
        if (i == challenger || racer.Get() == user) continue;
        // The vehicle is looked up by its racer, so it has to go before the racer is destroyed.
        for (const auto& area : builder->AssembleAreas)
            if (area) area->RemovePlayerVehicle(racer.Get());
        players.erase(players.begin() + i);
        if (racer) engine::Destroy(racer.Get());
        ++removed;
    }
    for (const auto& area : builder->AssembleAreas) {
        if (!area) continue;
        // Takes away the parts the removed racers would have needed. With 4 slots per vehicle and
        // 2 racers removed that is 8 parts; an area holding only 5 loses 5, so front() is never
        // called on an empty list.
        const int k = std::min<int>(AssembleArea::PartSlotsOf(area->VehicleType) * removed,
                                    static_cast<int>(area->VehicleItems.size()));
        for (int n = 0; n < k; ++n) {
            if (area->VehicleItems.front()) engine::Destroy(area->VehicleItems.front()->sceneObject());
            area->VehicleItems.erase(area->VehicleItems.begin());
        }
    }
    builder->NumberOfPlayers = 2;
    for (std::size_t i = 0; i < players.size(); ++i) {
        if (!players[i]) continue;
        // Indexes have closed up after the erasing: a challenger that stood at 3 now asks for the
        // place of index 1.
        const engine::Vector3 p = builder->GetSpawnPosForPlayerIndex(static_cast<int>(i));
        engine::Transform* t = players[i]->transform();
        t->SetLocalPosition(engine::Vector3(p.x, t->localPosition().y, t->localPosition().z));
        for (const auto& area : builder->AssembleAreas) {
            if (!area) continue;
            // The vehicle gets the same x as its racer so the two stay lined up; as with the
            // racer, height and distance along z are kept.
            if (engine::SceneObject* vehicle = area->GetPlayerVehicle(players[i].Get())) {
                engine::Transform* v = vehicle->transform();
                v->SetLocalPosition(engine::Vector3(p.x, v->localPosition().y, v->localPosition().z));
            }
        }
    }
    engine::Log::Info("VipController: the race is cut to the user and {} ({} racers removed)", vipPlayerName(), removed);
}

bool VipController::UsesGeoLocation() const { return LocationSettings::Current().useGeoLocation.value_or(useGeoLocation); }

engine::Task VipController::GetUserLocation() {
    // Reset first, so a reader during the search finds an unfilled location and not the result of
    // an earlier one.
    userLocation = UserLocation{};
    std::string city, country;
    if (UsesGeoLocation()) {
        engine::Ref<GeoLocationController> geo = sceneObject()->AddComponent<GeoLocationController>();
        engine::Task lookUp = geo->GetLocation();
        co_await std::move(lookUp);
        // The component may have been destroyed during the wait; the names then stay empty and the
        // default city steps in.
        if (geo) {
            city = geo->city;
            country = geo->country;
        }
    } else {
        engine::Ref<IpLookUpController> ip = sceneObject()->AddComponent<IpLookUpController>();
        engine::Task lookUp = ip->GetLocation();
        co_await std::move(lookUp);
        if (ip && ip->ipApiData) {
            city = ip->ipApiData->city;
            country = ip->ipApiData->country_name;
        }
    }
    // What the web says goes into rich text: cleaned first, and a name with nothing left is none.
    city = UserLocation::CleanPlaceName(city);
    country = UserLocation::CleanPlaceName(country);
    userLocationSource = UsesGeoLocation() ? "gps" : "ip";
    // City and country are replaced together, so a default city is never paired with the country
    // of a lookup that found no city. With an empty default list the city stays empty and the
    // source still names the lookup.
    if (city.empty() && !defaultCities.empty()) {
        userLocationSource = "default";
        city = defaultCities[static_cast<std::size_t>(Draws().Range(0, static_cast<int>(defaultCities.size())))];
        country = kDefaultCountry;
    }
    userLocation->city = city;
    userLocation->country = country;
}

}  // namespace kitrace

using kitrace::VipController;
// Registers the configured lists and the lookup switch by name; the drawn challenger and the found
// location are run-time state and stay out.
ENGINE_COMPONENT(VipController, engine::Component) {
    b.Field("vipCharacters", &VipController::vipCharacters)
        .Field("vipColors", &VipController::vipColors)
        .Field("defaultCities", &VipController::defaultCities)
        .Field("useGeoLocation", &VipController::useGeoLocation);
}
