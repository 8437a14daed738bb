// The kitrace program: the game in a window, or headless for tests, tools and support staff.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/AssetCheck.h"
#include "app/CommandLine.h"
#include "app/LocationLookup.h"
#include "app/StartupCommands.h"
#include "engine/prefs/StoredPreference.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Application.h"
#include "engine/render/Overlay.h"
#include "engine/ui/UiSystem.h"
#include "game/modes/LocationSettings.h"
#include "game/modes/TournamentAutoplay.h"
#include "game/modules/Analytics/AnalyticsStore.h"
#include "game/modules/BuildManifestController.h"
#include "game/modules/Localization/LocalizationController.h"
#include "game/players/PlayerHooks.h"
#include "game/publisher/PlaceholderAds.h"
#include "game/publisher/RemoteConfig.h"
#include "game/race/Autoplay.h"

using namespace engine;

namespace {

int PrintPref(const std::string& dataDir, const std::string& key) {
    using Status = engine::StoredPreference::Status;
    const auto pref = engine::StoredPreference::Read(dataDir + "/prefs.db", key);
    switch (pref.status) {
        case Status::Found: std::printf("%s\n", pref.text.c_str()); return 0;
        case Status::NoStore:
        case Status::NoKey: std::fprintf(stderr, "kitrace: no preference \"%s\" is stored\n", key.c_str()); return 1;
        case Status::Unreadable: std::fprintf(stderr, "kitrace: %s\n", pref.text.c_str()); return 1;
    }
    return 1;
}

bool IsInteger(const std::string& v) {
    if (v.empty() || v.size() > 11) return false;
    std::size_t i = v[0] == '-' ? 1 : 0;
    if (i == v.size()) return false;
    for (; i < v.size(); ++i)
        if (v[i] < '0' || v[i] > '9') return false;
    const long long n = std::stoll(v);
    return n >= INT32_MIN && n <= INT32_MAX;
}

int SetPref(const std::string& assignment) {
    const auto eq = assignment.find('=');
    const std::string key = assignment.substr(0, eq), value = assignment.substr(eq + 1);
    // An existing key keeps its kind; a new one is an integer when the value reads as one.
    const std::string marker = "\x01<int>";
    const bool existingString = Prefs::HasKey(key) && Prefs::GetString(key, marker) != marker;
    const bool existingInt = Prefs::HasKey(key) && !existingString;
    if (existingInt && !IsInteger(value)) {
        std::fprintf(stderr, "kitrace: preference \"%s\" holds an integer; \"%s\" is not one\n", key.c_str(), value.c_str());
        return 2;
    }
    if (existingInt || (!existingString && IsInteger(value))) Prefs::SetInt(key, std::stoi(value));
    else Prefs::SetString(key, value);
    return 0;
}

/// Writes the stored events as JSON lines; the store is only read (a running game may be adding to it).
int ExportEvents(const std::string& dataDir, const std::string& file) {
    using OstraModules::Analytics::AnalyticsStore;
    const std::string store = dataDir + "/analytics.db";
    std::error_code ec;
    // Written over, the store would be lost with every event in it.
    for (const char* suffix : {"", "-wal", "-shm"})
        if (std::filesystem::exists(file, ec) && std::filesystem::equivalent(file, store + suffix, ec)) {
            std::fprintf(stderr, "kitrace: --export-events %s is the store itself; name another file\n", file.c_str());
            return 2;
        }
    std::vector<OstraModules::Analytics::AnalyticsEvent> events;
    std::string message;
    if (!AnalyticsStore::ReadAll(store, events, &message)) {
        std::fprintf(stderr, "kitrace: %s\n", message.c_str());
        return 1;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const auto& e : events) out << AnalyticsStore::ToJsonLine(e) << '\n';
    out.flush();
    if (!out) {
        std::fprintf(stderr, "kitrace: cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("exported %zu event(s) from %s to %s\n", events.size(), store.c_str(), file.c_str());
    return 0;
}

#ifdef __EMSCRIPTEN__
// In a page the frame loop goes on after main() has handed it to the browser (and the stack
// main() ran on is reused): what the game runs on lives for the life of the page instead.
#define KITRACE_GAME_LIFETIME static
#else
#define KITRACE_GAME_LIFETIME
#endif

int RunGame(const kitrace::CommandLine& cl) {
    KITRACE_GAME_LIFETIME Engine engine;
    engine.scenes().SetBuildScenes(ProjectSettings::Get().scenes);
    if (cl.validateAssets) {
        const auto problems = kitrace::CheckAllAssets();
        for (auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        std::printf("%zu problem(s) found in %s\n", problems.size(), Assets::Root().string().c_str());
        return problems.empty() ? 0 : 1;
    }
    // Screens lay out and take the pointer headless too; they paint wherever a window draws.
    // The system leaves the engine when it goes, even when bad data ends the run early.
    KITRACE_GAME_LIFETIME UiSystem ui;
    engine.AddSystem(&ui);
    KITRACE_GAME_LIFETIME kitrace::StartupCommands startupCommands(cl.commands);
    if (!cl.commands.empty()) engine.AddSystem(&startupCommands);
    // Nobody watches a headless run: its ads end in the frame they are asked for.
    kitrace::PlaceholderAds::resolveAtOnce = cl.headless || cl.autoplay;
    if (cl.autoplay && cl.tournament) {
        kitrace::TournamentAutoplayOptions tournaments;
        tournaments.tournaments = cl.races;
        tournaments.seed = cl.seed.value_or(1);
        return kitrace::RunTournamentAutoplay(engine, tournaments, stdout);
    }
    if (cl.autoplay) {
        kitrace::AutoplayOptions autoplay;
        autoplay.races = cl.races;
        autoplay.level = cl.level;
        autoplay.racers = cl.racers;
        autoplay.seed = cl.seed.value_or(1);
        if (!cl.userSkill.empty()) autoplay.userSkill = kitrace::ParseUserSkill(cl.userSkill);
        const int code = kitrace::RunAutoplay(engine, autoplay, stdout);
        if (Haptics::TotalCount() > 0) Log::Info("{}", Haptics::Summary());
        return code;
    }
    if (cl.autopilot) {
        kitrace::PlayerHooks::computerDrivesUser = true;
        if (!cl.userSkill.empty()) kitrace::PlayerHooks::userSkill = kitrace::ParseUserSkill(cl.userSkill);
    }
    if (cl.level) kitrace::StartAtLevel(engine, *cl.level);
    AddOverlayPainter(&ui.overlay());
    struct PainterScope {
        OverlayPainter* painter;
        ~PainterScope() { RemoveOverlayPainter(painter); }
    } painterScope{&ui.overlay()};
    engine.scenes().LoadScene(0);
    AppOptions options;
    options.headless = cl.headless;
    options.frames = cl.frames;
    options.screenshot = cl.screenshot;
    options.shotEvery = cl.shotEvery;
    options.script = cl.script;
    options.width = cl.width;
    options.height = cl.height;
    // Only a run someone watches makes sound: headless runs never open the audio system.
    if (!cl.headless) AudioDevice::Open();
    const int code = RunApplication(engine, options);
    AudioDevice::Close();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto cl = kitrace::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!cl) {
        std::fprintf(stderr, "kitrace: %s\n", error.c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(kitrace::UsageText().c_str(), stdout);
        return 0;
    }
    if (cl->version) {
        // The same line the start screens show; nothing is opened or written for it.
        Assets::SetRoot(Assets::FindRoot(cl->assetsDir, argv[0]));
        Log::SetConsoleLevel(LogLevel::Warning);
        OstraModules::BuildManifestController manifest;
        manifest.LoadManifest();
        std::printf("kitrace %s\n", manifest.GetVersionInfo().c_str());
        return 0;
    }
    if (!kitrace::CheckCommandLinePaths(*cl, error)) {
        std::fprintf(stderr, "kitrace: %s\n", error.c_str());
        return 2;
    }
    // A look-up only: no data folder or store is made for it.
    if (!cl->printPref.empty()) return PrintPref(cl->dataDir, cl->printPref);
    if (!cl->exportEvents.empty()) return ExportEvents(cl->dataDir, cl->exportEvents);
    if (!cl->locationConfig.empty()) {
        std::string configError;
        if (!kitrace::LocationSettings::SetFile(cl->locationConfig, configError)) {
            std::fprintf(stderr, "kitrace: %s\n", configError.c_str());
            return 2;
        }
    }
    if (cl->lookupLocation) {
        Log::SetConsoleLevel(LogLevel::Warning);
        RandomStreams::SetSeed(cl->seed.value_or(static_cast<unsigned long long>(std::random_device{}())));
        return kitrace::RunLocationLookup(stdout);
    }

    std::error_code ec;
    std::filesystem::create_directories(cl->dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "kitrace: cannot create the data dir %s: %s\n", cl->dataDir.c_str(), ec.message().c_str());
        return 1;
    }
    std::string message;
    if (!Prefs::Open(cl->dataDir + "/prefs.db", &message)) std::fprintf(stderr, "kitrace: %s\n", message.c_str());
    else if (!message.empty()) std::fprintf(stderr, "kitrace: %s\n", message.c_str());
    if (!cl->setPref.empty()) return SetPref(cl->setPref);

    Log::OpenFile(cl->dataDir + "/kitrace.log");
    Assets::SetRoot(Assets::FindRoot(cl->assetsDir, argv[0]));
    try {
        ProjectSettings::Load();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kitrace: %s\n", e.what());
        return 1;
    }
    if (!cl->remoteConfig.empty()) {
        std::string configError;
        if (!kitrace::RemoteConfig::SetFile(cl->remoteConfig, configError)) {
            std::fprintf(stderr, "kitrace: %s\n", configError.c_str());
            return 2;
        }
    }
    if (!cl->lang.empty()) {
        std::vector<std::string> codes;
        try {
            codes = OstraModules::Localization::LocalizationController::ShippedLanguageCodes();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kitrace: --lang %s: the language settings do not load: %s\n", cl->lang.c_str(), e.what());
            return 1;
        }
        if (std::find(codes.begin(), codes.end(), cl->lang) == codes.end()) {
            std::string list;
            for (const std::string& code : codes) list += (list.empty() ? "" : ", ") + code;
            std::fprintf(stderr, "kitrace: --lang %s: the game has no texts in that language; it has %s\n", cl->lang.c_str(),
                         list.c_str());
            return 2;
        }
        OstraModules::Localization::LocalizationController::requestedLanguage = cl->lang;
    }
    RandomStreams::SetSeed(cl->seed.value_or(static_cast<unsigned long long>(std::random_device{}())));
    using OstraModules::Analytics::AnalyticsStore;
    std::string storeMessage;
    if (!AnalyticsStore::Open(cl->dataDir + "/analytics.db", &storeMessage) || !storeMessage.empty())
        Log::Warning("{}", storeMessage);
    // Every event sent is committed before the program ends, also when bad data ends it.
    struct StoreScope {
        ~StoreScope() { AnalyticsStore::Close(); }
    } storeScope;
    try {
        return RunGame(*cl);
    } catch (const AssetError& e) {
        std::fprintf(stderr, "kitrace: bad game data: %s\n", e.what());
        return 1;
    }
}
