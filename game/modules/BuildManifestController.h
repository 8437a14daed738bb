#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace OstraModules {

/// Build information: reads the manifest the build writes next to the program
/// (BuildManifest.json: buildNumber, scmCommitId, scmBranch) and formats the version line.
class BuildManifestController : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }

    static constexpr const char* kManifestFile = "BuildManifest.json";

    /// The manifest's members in file order; none when there is no manifest or it is not an object.
    std::optional<nlohmann::ordered_json> ManifestDict;

    /// New object named after the class, with the controller, initialised.
    static BuildManifestController* Create();
    static BuildManifestController* Instance();

    /// Where to read the manifest from; empty (the default) looks next to the program, then in
    /// the assets directory.
    static void SetManifestPath(std::string path);
    /// The file LoadManifest reads, or empty when none of the places holds one.
    static std::string FindManifest();

    /// Survives scene loads; becomes Instance; loads the manifest.
    void Initialize();
    void LoadManifest();
    /// The manifest value under key as text, or "" when there is no manifest or no such key.
    std::string TryGetValue(const std::string& key) const;
    /// "<version> (<buildNumber>) - <commit, 8 chars>(<branch>)".
    std::string GetVersionInfo() const;
};

}  // namespace OstraModules
