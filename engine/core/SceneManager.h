#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

/// Scenes are assets/scenes/<Name>.json ({"objects": [object nodes as in templates]}).
/// Build indices come from the project settings' scene list (0 is the boot scene).
class SceneManager {
public:
    void SetBuildScenes(std::vector<std::string> names) { buildScenes_ = std::move(names); }
    const std::vector<std::string>& buildScenes() const { return buildScenes_; }

    /// Asks for a scene load; it happens at the start of the next frame. A later request in the
    /// same frame wins. Unknown names and indices are logged and ignored.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    bool HasPendingLoad() const { return pending_.has_value(); }

    const std::string& activeSceneName() const { return active_; }
    int activeSceneBuildIndex() const;
    int loadCount() const { return loadCount_; }

    /// Called by the engine at step 1: unloads the old scene and builds the requested one.
    void ApplyPendingLoad();
    /// Builds a scene at once (tests, start-up).
    void LoadSceneNow(const std::string& name);
    /// Builds a scene's objects without running any hook and throws them away: a load check.
    /// Throws AssetError naming the file and the path inside it.
    void ValidateScene(const std::string& name);

    int AddSceneLoadedListener(std::function<void(const std::string&)> f);
    void RemoveSceneLoadedListener(int id);

private:
    static void BuildRoots(const std::string& file, const nlohmann::json& scene, std::vector<Ref<SceneObject>>& roots);

    std::vector<std::string> buildScenes_;
    std::optional<std::string> pending_;
    std::string active_;
    int loadCount_ = 0;
    int nextListener_ = 1;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
};

}  // namespace engine
