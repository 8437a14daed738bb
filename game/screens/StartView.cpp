/*
 * Sets up the start screen and leads from it into the race, a tournament or the shop. Awake runs
 * Initialize, which fills in the texts and attaches the listeners. A touch-down, a click on the
 * start button and the bonus video all end in StartButtonClicked, which hands over to
 * GameController. The touch and the click share pressFoldsSettings_, written on touch-down and
 * read by the click that follows. The shop only hides this screen and calls showView when it
 * closes.
 */
#include "game/screens/StartView.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/ScreenSettle.h"
#include "game/assembly/AssembleArea.h"
#include "game/assembly/GoldItem.h"
#include "game/assembly/GoldItemController.h"
#include "game/assembly/VehicleItem.h"
#include "game/modes/TournamentController.h"
#include "game/monetisation/EventCheckpointLogger.h"
#include "game/modules/BuildManifestController.h"
#include "game/modules/Localization/LocalizedText.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/race/LevelController.h"
#include "game/screens/ShopView.h"
#include "game/screens/UIViewController.h"
#include "game/vehicles/GeneralVehicleController.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

void StartView::Awake() {
    UIView::Awake();
    engine::ScreenSettle::FirstScreenShown();  // the window logs when it is first drawn complete
    Initialize();
}

// Meant to run once for each screen: it adds listeners without removing earlier ones, so a second
// run would make one press act twice.
void StartView::Initialize() {
    const PersistableState* state = PersistableState::Instance();
    // The saved index counts from zero, so index 4 is shown as level 5. Without a saved state the
    // screen shows level 1.
    const int levelNumber = (state ? state->levelIndex : 0) + 1;
    if (levelTitleText) {
        // The title's format is text known only at run time, so a bad one throws here and does not
        // fail to compile. "Level {}" with 5 becomes "Level 5"; a broken format is logged and the
        // text stays as it was.
        try {
            const std::string title = OstraModules::Localization::LocalizedText::FormatOf(levelTitleText.Get());
            levelTitleText->text = fmt::format(fmt::runtime(title), levelNumber);
        } catch (const fmt::format_error& e) {
            engine::Log::Error("StartView: the level title \"{}\" is not a format with one argument ({})", levelTitleText->text,
                               e.what());
        }
    }
    // The race starts on the touch-down, and the touch goes on to steer.
    // A touch that folds the open settings panel only folds it.
    if (startTouchArea)
        startTouchArea->onTouchDown = [this] {
            // Noted at touch-down because the panel may already be folded when the click arrives,
            // and the click would then take it for an ordinary press.
            pressFoldsSettings_ = settingsDropdown && !settingsDropdown->optionsMenuCollapsed;
            if (!pressFoldsSettings_) StartButtonClicked();
        };
    // A record from before the name rules (or edited by hand) is brought into them once.
    if (PersistableState* saved = PersistableState::Instance(); saved && saved->playerName != CleanName(saved->playerName))
        ChangeName(saved->playerName);
    // Filled after the clean-up above, so the box shows the cleaned name. The text is set without
    // notifying, as only an edit by the player should lead to a save.
    if (inputName) {
        inputName->characterLimit = kMaxNameCharacters;
        if (inputName->textComponent) inputName->textComponent->richText = false;  // a name is never markup
        inputName->SetTextWithoutNotify(state ? state->playerName : std::string(kDefaultName));
        inputName->onEndEdit.AddListener([this](const std::string& text) { ChangeName(text); });
    }
    // Starting closes the screen and stops its input at once, so one touch starts one race.
    if (startButton)
        startButton->onClick.AddListener([this] {
            // The click must honour both refusals made at touch-down, a press that came too early
            // and one that folded the settings. Otherwise the same press would start the race on
            // release.
            if ((!startTouchArea || !startTouchArea->refusedPress()) && !pressFoldsSettings_) StartButtonClicked();
        });
    if (shopButton) {
        shopButton->sceneObject()->SetActive(true);
        shopButton->onClick.AddListener([this] { OpenShop(); });
    }
    for (engine::Button* unbuilt : {settingsButton.Get()})
        if (unbuilt) unbuilt->sceneObject()->SetActive(false);
    // The button needs both the go-ahead of ShowsTournamentButton and a live controller. When
    // either is missing it is hidden and gets no listener.
    if (tournamentButton) {
        const bool offered = ShowsTournamentButton() && TournamentController::Instance;
        tournamentButton->sceneObject()->SetActive(offered);
        if (offered) tournamentButton->onClick.AddListener([this] { TournamentButtonClicked(); });
    }
    showLevelProgress(levelNumber);
    if (startBonusVideoButton && WiresStartBonus())
        startBonusVideoButton->Initialize(kBonusPlacement, [this] { addStartBonus(); }, nullptr);
    if (versionInfo) {
        if (auto* manifest = OstraModules::BuildManifestController::Instance()) versionInfo->text = manifest->GetVersionInfo();
        // The settings menu is taken as folded at the start, so the version text begins hidden.
        ToggleVersionInfo(true);
    }
    if (settingsDropdown) settingsDropdown->OnOptionMenuCollapse = [this](bool isCollapsed) { ToggleVersionInfo(isCollapsed); };
    if (EventCheckpointLogger* checkpoints = EventCheckpointLogger::Instance.Get()) checkpoints->LogCheckpoint("StartView");
}

// The coins are read again on each showing, because the shop may have changed them while this
// screen was hidden.
void StartView::showView(float animationTime) {
    UIView::showView(animationTime);
    if (coinbar) coinbar->updateCoins();
}

void StartView::TournamentButtonClicked() {
    if (tournamentPressed_) return;  // one press, one tournament
    TournamentController* tournament = TournamentController::Instance.Get();
    if (!tournament || !tournament->StartTournament()) return;
    // Set only after the tournament has really started, so a refused start can be tried again.
    tournamentPressed_ = true;
    closeView(0.5f);
}

// Nothing is hidden until the shop exists; if it cannot be shown, this screen stays usable and the
// caller gets null. startView has to be set, or closing the shop would have no screen to bring
// back.
ShopView* StartView::OpenShop() {
    auto* views = OstraModules::UI::UIViewController::Instance.Get();
    ShopView* shop = views ? views->ShowView<ShopView>(true, 0.3f) : nullptr;
    if (!shop) return nullptr;
    shop->startView = engine::Ref<OstraModules::UI::UIView>(this);
    // Hidden, not closed: the shop brings this screen back when it closes.
    if (canvasGroup) {
        // Zero alpha only makes the screen invisible. The other two switches keep it from reacting
        // to touches or catching those meant for what lies behind it.
        canvasGroup->alpha = 0.0f;
        canvasGroup->interactable = false;
        canvasGroup->blocksRaycasts = false;
    }
    return shop;
}

void StartView::StartButtonClicked() {
    if (GameController* game = GameController::Instance.Get()) game->StartLevel();
}

// White space is trimmed before the cut, so leading blanks do not use up the character limit. Were
// the limit 4, "  Ann Lee" would become "Ann Lee", then "Ann " and finally "Ann". An empty or
// blank name gives the default.
std::string StartView::CleanName(const std::string& name) {
    const char* space = " \t\r\n\v\f";
    const auto begin = name.find_first_not_of(space);
    if (begin == std::string::npos) return kDefaultName;
    const auto end = name.find_last_not_of(space);
    std::string trimmed(engine::InputField::FirstCharacters(name.substr(begin, end - begin + 1), kMaxNameCharacters));
    // Cutting may leave white space at the new end.
    trimmed.erase(trimmed.find_last_not_of(space) + 1);
    // Cannot be empty by trimming: the text began at a character that is not white space, and the
    // last erase stops there at the latest.
    return trimmed;
}

// Every new name passes through CleanName here, whether typed by the player or found in an old
// record, and is saved at once.
void StartView::ChangeName(const std::string& newName) {
    PersistableState* state = PersistableState::Instance();
    if (!state) return;
    state->playerName = CleanName(newName);
    if (auto* controller = PersistableStateController::Instance()) controller->Save();
}

// The argument says whether the menu is folded, not whether to show the text: true hides the
// version, false shows it.
void StartView::ToggleVersionInfo(bool isCollapsed) {
    if (versionInfo) versionInfo->sceneObject()->SetActive(!isCollapsed);
}

// The bar runs from the previous unlock to the next one. Before the first unlock it starts at 0;
// after the last one it spans kCycleAfterLastUnlock levels and has no icon.
void StartView::showLevelProgress(int levelNumber) {
    const LevelController* levels = LevelController::Instance.Get();
    if (!levelProgressBar || !levels || !levels->rewardDatabase || levels->rewardDatabase->unlockables.empty()) return;
    const RewardDatabase& db = *levels->rewardDatabase;
    const LevelUnlockable* previous = db.GetPreviousUnlockable(levelNumber);
    const LevelUnlockable* next = db.GetNextUnlockable(levelNumber);
    const int first = previous ? previous->level : 0;
    const int last = next ? next->level : first + RewardDatabase::kCycleAfterLastUnlock;
    const engine::Sprite icon = next ? next->unlockableIcon : engine::Sprite{};
    // All reward and VIP marks appear only once the level is past the first unlock. If that is at
    // level 3, level 3 still shows just the first reward and level 4 shows them all. front()
    // relies on the empty check above.
    if (db.unlockables.front().level < levelNumber)
        levelProgressBar->initialize(levelNumber, first, last, db.rewardLevels, db.vipLevels, icon);
    else
        levelProgressBar->initialize(levelNumber, first, last, {db.firstRewardLevel}, {}, icon);
}

// Puts one extra part on the user's vehicle and returns true only if it was mounted. Area,
// vehicle, template and slot are all checked before the part is created, so a failure up to there
// leaves nothing behind in the scene.
bool StartView::MountStartBonus() {
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    const GeneralVehicleController* catalogue = GeneralVehicleController::Instance.Get();
    if (!builder || builder->AssembleAreas.empty() || !builder->AssembleAreas.front() || !catalogue) return false;
    AssembleArea* area = builder->AssembleAreas.front().Get();
    engine::SceneObject* vehicleObject = area->GetPlayerVehicle(builder->UserPlayer.Get());
    Vehicle* vehicle = vehicleObject ? vehicleObject->GetComponent<Vehicle>() : nullptr;
    const GeneralVehicleInfo* info = vehicle ? catalogue->GetVehicleInfo(area->VehicleType) : nullptr;
    if (!vehicle || !info || !info->vehicleItemTemplate) return false;
    const VehicleItemPosition* slot = nullptr;
    // Takes the first empty slot in the vehicle's own order and skips null entries.
    for (const auto& p : vehicle->vehicleItemPositions)
        if (p && !p->HasItem()) {
            slot = p.Get();
            break;
        }
    if (!slot) return false;
    engine::SceneObject* part = engine::Instantiate(info->vehicleItemTemplate, slot->transform()->position(),
                                                    engine::Quaternion(1, 0, 0, 0));
    auto* item = part->GetComponent<VehicleItem>();
    // The part already exists in the scene by now, so it has to be destroyed before giving up.
    if (!item) {
        engine::Destroy(part);
        return false;
    }
    item->Initialize(area->VehicleType);
    // The part goes straight onto the vehicle, so it must not be offered for pick-up or collide as
    // a loose one would.
    item->CanBePickedUp = false;
    if (item->boxCollider) item->boxCollider->SetEnabled(false);
    // The bonus is a gold part: gold to look at, sparkling, and faster like any gold part.
    const GoldItemController* gold = GoldItemController::instance.Get();
    // Without a controller the boost comes from a default GoldItemSettings, and the part gets
    // neither a gold material nor particles. It still counts as a gold part.
    const float boost = gold ? gold->GetGoldItemSpeedBoostMultiplier() : GoldItemSettings{}.goldItemSpeedBoostMultiplier;
    part->AddComponent<GoldItem>()->initialize(boost, gold ? gold->GetGoldMaterial(area->VehicleType) : nullptr,
                                               gold ? gold->goldParticlesTemplate : engine::TemplateRef{});
    // Mounted last, so the vehicle receives a part that already has its type and its boost.
    vehicle->PutVehicleItemOn(item);
    return true;
}

// The video has been watched by now, so the race starts even when the bonus could not be mounted.
void StartView::addStartBonus() {
    if (!MountStartBonus()) engine::Log::Warning("StartView: no vehicle with a free slot for the start bonus; the race starts without it");
    StartButtonClicked();
}

}  // namespace kitrace

using kitrace::StartView;
ENGINE_COMPONENT(StartView, OstraModules::UI::UIView) {
    b.Field("levelTitleText", &StartView::levelTitleText)
        .Field("startButton", &StartView::startButton)
        .Field("startTouchArea", &StartView::startTouchArea)
        .Field("shopButton", &StartView::shopButton)
        .Field("tournamentButton", &StartView::tournamentButton)
        .Field("settingsButton", &StartView::settingsButton)
        .Field("inputName", &StartView::inputName)
        .Field("coinbar", &StartView::coinbar)
        .Field("levelProgressBar", &StartView::levelProgressBar)
        .Field("startBonusVideoButton", &StartView::startBonusVideoButton)
        .Field("versionInfo", &StartView::versionInfo)
        .Field("settingsDropdown", &StartView::settingsDropdown);
}
