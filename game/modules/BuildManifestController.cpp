/*
 * Finds a JSON file describing the build, keeps its top-level object in memory and answers text
 * lookups from it. Create adds the component and runs Initialize, which registers the instance and
 * loads the file, so a path given to SetManifestPath has to be set before that or be followed by
 * another LoadManifest. Without a usable file the lookups give empty strings.
 */
#include "game/modules/BuildManifestController.h"


#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/common/GameVersion.h"

namespace OstraModules {

namespace {

namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

engine::Ref<BuildManifestController> instance;
// Empty means that FindManifest searches the usual folders.
std::string manifestPath;

// Gives an empty path when the link cannot be read; FindManifest skips that.
fs::path ProgramDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

/// A value's text form: strings as they are, null as "", anything else as JSON.
std::string TextOf(const ojson& v) {
    if (v.is_null()) return std::string();
    if (v.is_string()) return v.get<std::string>();
    return v.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

}  // namespace

BuildManifestController* BuildManifestController::Create() {
    engine::SceneObject* o = engine::SceneObject::Create("BuildManifestController");
    auto* controller = o->AddComponent<BuildManifestController>();
    controller->Initialize();
    return controller;
}

BuildManifestController* BuildManifestController::Instance() { return instance.Get(); }

void BuildManifestController::SetManifestPath(std::string path) { manifestPath = std::move(path); }

std::string BuildManifestController::FindManifest() {
    // A set path is exclusive: if it does not exist, the folders are not searched.
    if (!manifestPath.empty()) return fs::exists(manifestPath) ? manifestPath : std::string();
    std::error_code ec;
    // The program's own folder comes first and wins over the asset root.
    for (const fs::path& dir : {ProgramDir(), engine::Assets::Root()}) {
        if (dir.empty()) continue;
        const fs::path candidate = dir / kManifestFile;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return std::string();
}

void BuildManifestController::Initialize() {
    engine::DontDestroyOnLoad(sceneObject());
    instance = this;
    LoadManifest();
}

void BuildManifestController::LoadManifest() {
    // Cleared first, so a failed reload leaves no values from the earlier file.
    ManifestDict.reset();
    const std::string path = FindManifest();
    if (path.empty()) return;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON yields a discarded value, which the object test below rejects
    // along with arrays and plain values.
    ojson parsed = ojson::parse(text.str(), nullptr, false);
    if (!parsed.is_object()) return;
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        engine::Log::Info("Key: {}, Value: {}", it.key(), TextOf(it.value()));
    // Moved only after the logging loop, which still reads parsed.
    ManifestDict = std::move(parsed);
}

// A missing key and a null value both come back as an empty string.
std::string BuildManifestController::TryGetValue(const std::string& key) const {
    if (!ManifestDict) return std::string();
    const auto it = ManifestDict->find(key);
    return it == ManifestDict->end() ? std::string() : TextOf(*it);
}

// Example: build number 42, commit 0123456789ab and branch main give the application version
// followed by " (42) - 01234567(main)".
std::string BuildManifestController::GetVersionInfo() const {
    const std::string commit = TryGetValue("scmCommitId");
    const std::string shortCommit = commit.size() > 8 ? commit.substr(0, 8) : std::string();
    return fmt::format("{} ({}) - {}({})", kitrace::ApplicationVersion(), TryGetValue("buildNumber"), shortCommit,
                       TryGetValue("scmBranch"));
}

ENGINE_COMPONENT(BuildManifestController, engine::Component) {}

}  // namespace OstraModules
