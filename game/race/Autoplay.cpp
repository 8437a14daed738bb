#include "game/race/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/net/WebRequest.h"
#include "engine/render/WorldLabel.h"
#include "game/players/AIPlayerControlLogic.h"
#include "game/players/Player.h"
#include "game/players/PlayerHooks.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/race/LevelController.h"
#include "game/screens/StartView.h"
#include "game/screens/NewVehicleView.h"
#include "game/screens/OneTimeOfferView.h"
#include "game/modes/VipView.h"
#include "game/screens/WinView.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

namespace {
constexpr int kOfferFrames = 60 * 30;  ///< frames a VIP offer may take to become answerable
constexpr int kBootFrames = 60 * 60;  ///< frames the boot and the first scene may take (the A/B wait is 5 s)

/// Names go into a line of space-separated fields: the one nickname keeps its words with '_'.
std::string FieldSafe(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '_');
    return name.empty() ? std::string("?") : name;
}

bool LevelBuilt() {
    const GameController* game = GameController::Instance.Get();
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    return game && builder && !builder->Players.empty() && !game->levelIsStarted;
}
}  // namespace

std::string AutoplayRaceResult::Line() const {
    std::string finish;
    for (const AutoplayArrival& a : arrivals) {
        if (!finish.empty()) finish += ',';
        finish += a.name + ':' + (a.frame ? std::to_string(*a.frame) : std::string("-"));
    }
    return fmt::format("race={} level={} place={} finish={} frames={} wall_ms={:.1f}", race, level,
                       place ? std::to_string(*place) : std::string("-"), finish, frames, wallMs);
}

std::string Autoplay::Validate(const AutoplayOptions& options) {
    if (options.races < 1) return "--races needs at least 1 race";
    if (options.level && *options.level < 1) return "--level counts from 1";
    if (options.racers && (*options.racers < 1 || *options.racers > kMaxRacers))
        return fmt::format("--racers must be between 1 and {}", kMaxRacers);
    if (options.frameLimit < 1) return "the frame limit must be at least 1";
    return {};
}

Autoplay::Autoplay(engine::Engine& engine, AutoplayOptions options) : engine_(engine), options_(std::move(options)) {
    engine::RandomStreams::SetSeed(options_.seed);
    previousComputerDrivesUser_ = PlayerHooks::computerDrivesUser;
    PlayerHooks::computerDrivesUser = true;
    previousUserSkill_ = PlayerHooks::userSkill;
    PlayerHooks::userSkill = options_.userSkill;
    // Nobody watches an autoplayed race: its racers' bones need not move (the results do not read them).
    previousPosesSkipped_ = engine::Animator::posesSkipped();
    engine::Animator::SetPosesSkipped(true);
    // Nor does it ask the web: a VIP race's location lookup falls back to a default city by the
    // seed, whatever the machine's network answers.
    previousOffline_ = engine::WebRequest::Offline();
    engine::WebRequest::SetOffline(true);
    // After the scene's Awakes and before its Starts: the field size and the first level must be
    // in place before the level is built.
    listener_ = engine_.scenes().AddSceneLoadedListener([this](const std::string&) { OnSceneLoaded(); });
}

Autoplay::~Autoplay() {
    engine_.scenes().RemoveSceneLoadedListener(listener_);
    PlayerHooks::computerDrivesUser = previousComputerDrivesUser_;
    PlayerHooks::userSkill = previousUserSkill_;
    engine::Animator::SetPosesSkipped(previousPosesSkipped_);
    engine::WebRequest::SetOffline(previousOffline_);
}

void StartAtLevel(engine::Engine& engine, int level) {
    auto applied = std::make_shared<bool>(false);
    engine.scenes().AddSceneLoadedListener([level, applied](const std::string&) {
        if (*applied || !LevelBuilder::Instance.Get()) return;
        if (PersistableState* state = PersistableState::Instance()) {
            state->levelIndex = level - 1;
            if (auto* controller = PersistableStateController::Instance()) controller->Save();
        }
        *applied = true;
    });
}

void Autoplay::OnSceneLoaded() {
    LevelBuilder* builder = LevelBuilder::Instance.Get();
    if (!builder) return;  // not the game scene
    if (options_.racers) {
        builder->NumberOfPlayers = *options_.racers;
        builder->keepNumberOfPlayers = true;
    }
    if (options_.level && !levelApplied_) {
        if (PersistableState* state = PersistableState::Instance()) {
            state->levelIndex = *options_.level - 1;
            if (auto* controller = PersistableStateController::Instance()) controller->Save();
        }
        levelApplied_ = true;
    }
}

template <class Pred>
bool Autoplay::StepUntil(Pred pred, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (pred()) return true;
        engine_.Step();
    }
    return pred();
}

bool Autoplay::ReachStartScreen() {
    engine::SceneManager& scenes = engine_.scenes();
    if (scenes.activeSceneName().empty() && !scenes.HasPendingLoad()) scenes.LoadScene(0);
    return StepUntil(LevelBuilt, kBootFrames);
}

std::vector<Autoplay::Entrant> Autoplay::Entrants() const {
    std::vector<Entrant> entrants;
    for (const auto& racer : LevelBuilder::Instance->Players) {
        Player* player = racer ? racer->GetComponent<Player>() : nullptr;
        if (!player) continue;
        // The labels still carry the spawn names: the user's reads "You" until the race starts.
        const std::string name = player->playerNameText ? player->playerNameText->text : std::string();
        entrants.push_back({FieldSafe(player->IsUser() ? std::string("You") : name), player, std::nullopt, {}});
    }
    return entrants;
}

std::optional<AutoplayRaceResult> Autoplay::PlayRace() {
    if (!ReachStartScreen()) return std::nullopt;
    AutoplayRaceResult result;
    result.race = ++raceNumber_;
    result.level = LevelController::Instance ? LevelController::Instance->currentLevelNumber : 0;
    PassVipOffer();
    std::vector<Entrant> entrants = Entrants();
    const engine::Ref<GameController> game = GameController::Instance;

    const auto wallStart = std::chrono::steady_clock::now();
    StartRace();
    result.frames = RunRace(entrants);
    result.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();

    if (game && game->isWinning) result.place = game->UserPositionInRace();
    std::vector<const Entrant*> order;
    for (const Entrant& e : entrants) order.push_back(&e);
    // Arrivals by finishing position (two in one frame keep the order the goal counted them in);
    // the rest after them, in lane order.
    std::stable_sort(order.begin(), order.end(), [](const Entrant* a, const Entrant* b) {
        const int pa = a->frame && a->player ? a->player->PositionInRace : INT32_MAX;
        const int pb = b->frame && b->player ? b->player->PositionInRace : INT32_MAX;
        return pa < pb;
    });
    for (const Entrant* e : order) result.arrivals.push_back({e->name, e->frame});
    if (std::any_of(entrants.begin(), entrants.end(), [](const Entrant& e) { return !e.frame; }))
        LogStuck(entrants, result.race, result.level);
    if (!Continue()) engine::Log::Error("Autoplay: race {} did not continue to a new game scene", result.race);
    return result;
}

void Autoplay::PassVipOffer() {
    const auto open = [this] {
        VipView* v = engine_.FindObjectOfType<VipView>();
        return v && v->canvasGroup && v->canvasGroup->interactable ? v : nullptr;
    };
    if (!open()) return;
    // A stream of its own: the other choices of a seed stay the same with or without offers.
    const bool accept = engine::RandomStreams::Get("autoplay.vip").Range(0, 2) == 0;
    const auto usable = [&] {
        VipView* v = open();
        if (!v) return true;
        if (accept) return v->EntranceDone() && v->playVideoButton && v->playVideoButton->isButtonActive;
        return v->noThanksButton && v->noThanksButton->sceneObject()->activeSelf();
    };
    StepUntil(usable, kOfferFrames);
    if (VipView* v = open()) {
        engine::Button* press = accept ? v->playVideoButton->button.Get() : v->noThanksButton.Get();
        if (press) press->Press();
        engine::Log::Info("Autoplay: VIP offer {}", accept ? "taken" : "declined");
    }
    // A video that takes its time is waited for; one that never pays leaves the offer, which
    // is then declined like any player would.
    if (accept) {
        StepUntil([&] { return !open() || (GameController::Instance && GameController::Instance->levelIsStarted); }, kOfferFrames);
        if (VipView* v = open(); v && v->noThanksButton) {
            StepUntil([&] { return !open() || v->noThanksButton->sceneObject()->activeSelf(); }, kOfferFrames);
            if (open()) v->noThanksButton->Press();
        }
    }
    // Racers cut from the field go at the end of this frame.
    engine_.Step();
}

void Autoplay::StartRace() {
    GameController* game = GameController::Instance.Get();
    if (!game) return;
    auto* start = dynamic_cast<StartView*>(game->startView.Get());
    if (start && start->startButton) start->startButton->Press();
    if (!game->levelIsStarted) game->StartLevel();  // no start screen (no screen service): start as its button would
}

int Autoplay::RunRace(std::vector<Entrant>& entrants) {
    std::vector<engine::Ref<Player>> players;
    for (const Entrant& e : entrants) players.emplace_back(e.player);
    int arrived = 0;
    for (int frame = 1; frame <= options_.frameLimit; ++frame) {
        engine_.Step();
        for (std::size_t i = 0; i < entrants.size(); ++i) {
            Entrant& e = entrants[i];
            e.player = players[i].Get();
            if (!e.frame && e.player && e.player->PositionInRace > 0) {
                e.frame = frame;
                ++arrived;
            }
            if (!e.frame && e.player && frame % 60 == 0) {
                e.track.push_back(e.player->transform()->position());
                if (e.track.size() > kTrackSeconds + 1) e.track.erase(e.track.begin());
            }
        }
        if (arrived == static_cast<int>(entrants.size())) return frame;
    }
    return options_.frameLimit;
}

void Autoplay::LogStuck(const std::vector<Entrant>& entrants, int race, int level) const {
    for (const Entrant& e : entrants) {
        if (e.frame) continue;
        const Player* p = e.player;
        if (!p) {
            engine::Log::Warning("Autoplay: race {} (level {}): {} is gone before the goal", race, level, e.name);
            continue;
        }
        const engine::Vector3 at = p->transform()->position();
        const AssembleArea* area = p->CurrentAssembleArea.Get();
        const Vehicle* own = p->Vehicle.Get();
        // What it was working with: its vehicle's parts and the fitting parts still lying about.
        int loose = 0;
        if (area && own)
            for (const VehicleItem* item : area->LiveVehicleItems()) {
                const engine::Transform* holder = item->transform()->parent();
                if (item->CanBePickedUp && item->VehicleType == own->VehicleType && !(holder && holder->GetComponent<Player>()))
                    ++loose;
            }
        // Ground covered lately: a late racer still on its way moves, a held one does not.
        float travel = 0.0f;
        for (std::size_t i = 1; i < e.track.size(); ++i) {
            const engine::Vector3 d = e.track[i] - e.track[i - 1];
            travel += std::sqrt(d.x * d.x + d.z * d.z);
        }
        const int parts = own ? own->CountNumberOfVehicleItems() : 0;
        const std::size_t slots = own ? own->vehicleItemPositions.size() : 0;
        engine::Log::Warning("Autoplay: race {} (level {}): {} stuck after {} frames at ({:.1f}, {:.1f}, {:.1f}), {} in area {}, "
                             "carrying {}, vehicle {}/{} parts, {} fitting parts loose, touching {}, moved {:.1f} units in the last {} s",
                             race, level, e.name, options_.frameLimit, at.x, at.y, at.z, p->CurrentVehicle ? "driving" : "on foot",
                             area ? area->AssembleAreaIndex + 1 : 0, p->ItemsCarrying.size(), parts, slots, loose,
                             p->CurrentVehicle ? std::string("-") : AIPlayerControlLogic::WhatHolds(*p), travel,
                             e.track.empty() ? 0 : static_cast<int>(e.track.size()) - 1);
    }
}

bool Autoplay::Continue() {
    engine::SceneManager& scenes = engine_.scenes();
    const int loads = scenes.loadCount();
    const auto reloadAsked = [&] { return scenes.HasPendingLoad() || scenes.loadCount() > loads; };
    GameController* game = GameController::Instance.Get();
    if (game && game->isWinning) {
        // The seed picks, as a player would: the video for the wheel's multiplier, or the plain
        // reward once "no thanks" shows. A video that does not pay falls back to no thanks.
        bool claim = engine::RandomStreams::Get("autoplay").Range(0, 2) == 0;
        std::optional<bool> claimOffer;  // drawn when an offer shows; a claim video that does not pay declines
        StepUntil([&] {
            if (NewVehicleView* unlocked = engine_.FindObjectOfType<NewVehicleView>(); unlocked && !unlocked->Continued()) {
                if (unlocked->continueButton && unlocked->continueButton->IsInteractable()) unlocked->continueButton->Press();
                return reloadAsked();
            }
            if (OneTimeOfferView* offer = engine_.FindObjectOfType<OneTimeOfferView>(); offer && !offer->Closing()) {
                if (!claimOffer) claimOffer = engine::RandomStreams::Get("autoplay").Range(0, 2) == 0;
                engine::Button* take = offer->claimVideoButton ? offer->claimVideoButton->button.Get() : nullptr;
                if (*claimOffer && take && take->IsInteractable()) {
                    take->Press();
                    claimOffer = false;
                } else if (!*claimOffer && offer->NoThanksShown()) {
                    offer->noThanksButton->Press();
                }
                return reloadAsked();
            }
            if (WinView* win = engine_.FindObjectOfType<WinView>(); win && !win->ContinueStarted()) {
                if (claim && win->claimButton && win->claimButton->IsInteractable()) {
                    win->claimButton->Press();
                    claim = false;
                } else if (!claim && win->noThanksButton && win->noThanksButton->IsInteractable()) {
                    win->noThanksButton->Press();
                }
            }
            return reloadAsked();
        }, kScreenWaitFrames);
    }
    // A race the user did not finish is played again; so is one without a win screen to press.
    if (!reloadAsked())
        if (GameController* still = GameController::Instance.Get()) still->RestartLevelNoAds();
    return StepUntil([&] { return scenes.loadCount() > loads; }, kScreenWaitFrames);
}

int RunAutoplay(engine::Engine& engine, const AutoplayOptions& options, std::FILE* out) {
    if (const std::string problem = Autoplay::Validate(options); !problem.empty()) {
        std::fprintf(stderr, "kitrace: %s\n", problem.c_str());
        return 2;
    }
    Autoplay autoplay(engine, options);
    for (int i = 0; i < options.races; ++i) {
        const std::optional<AutoplayRaceResult> result = autoplay.PlayRace();
        if (!result) {
            std::fprintf(stderr, "kitrace: the game never showed its start screen; see the log\n");
            return 1;
        }
        std::fprintf(out, "%s\n", result->Line().c_str());
        std::fflush(out);
    }
    return 0;
}

}  // namespace kitrace
