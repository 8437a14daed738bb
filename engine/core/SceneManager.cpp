/*
 * Changes scenes in two steps: a request only records a name, and ApplyPendingLoad later hands
 * that name to LoadSceneNow, which replaces the old scene. Loading and validating share
 * BuildRoots, which turns the JSON nodes into object trees and then resolves the references
 * between them, destroying the roots it has built if anything throws. A load goes on to activate
 * the roots and call the listeners, while validation destroys them unactivated.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace engine {

void SceneManager::LoadScene(const std::string& name) {
    // A name in the build list is accepted without looking for its file; only other names need one
    // to exist.
    if (std::find(buildScenes_.begin(), buildScenes_.end(), name) == buildScenes_.end() &&
        !Assets::Exists("scenes/" + name + ".json")) {
        Log::Error("LoadScene: no scene named \"{}\"", name);
        return;
    }
    pending_ = name;
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size())) {
        Log::Error("LoadScene: no scene with build index {} ({} in the build)", buildIndex, buildScenes_.size());
        return;
    }
    pending_ = buildScenes_[buildIndex];
}

int SceneManager::activeSceneBuildIndex() const {
    auto it = std::find(buildScenes_.begin(), buildScenes_.end(), active_);
    return it == buildScenes_.end() ? -1 : static_cast<int>(it - buildScenes_.begin());
}

void SceneManager::ApplyPendingLoad() {
    if (!pending_) return;
    // Taken and cleared before the load, so a LoadScene call from an Awake or a listener stays
    // pending for the next call, and a load that throws is not repeated.
    const std::string name = *pending_;
    pending_.reset();
    LoadSceneNow(name);
}

void SceneManager::LoadSceneNow(const std::string& name) {
    Engine& engine = Engine::Current();
    const std::string file = "scenes/" + name + ".json";
    const Json scene = Assets::LoadJson(file);  // parse before anything goes: a bad file keeps the old scene
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        throw AssetError(file, "/", "an object with an \"objects\" array of object nodes");

    engine.DestroySceneObjects();
    engine.ForEachSystem([](EngineSystem* s) { s->OnSceneUnloaded(); });
    // Set before the build, so the Awake hooks below already read the new name and count.
    active_ = name;
    ++loadCount_;

    std::vector<Ref<SceneObject>> roots;
    BuildRoots(file, scene, roots);
    // Every Awake of the new scene runs here; every Start waits for the start step.
    for (auto& r : roots)
        if (r) engine.ActivateBuilt(r.Get());
    // Works on a copy because a listener may add or remove listeners: one removed during the round
    // is still called, one added waits for the next load.
    auto listeners = listeners_;
    for (auto& [id, f] : listeners) f(name);
}

void SceneManager::BuildRoots(const std::string& file, const Json& scene, std::vector<Ref<SceneObject>>& roots) {
    // "#Root/Child" in a scene names any root of the scene by its name.
    LoadContext ctx(file);
    // For "Car/Wheel", slash is 3, the root name is "Car" and Find gets "Wheel". Without a slash
    // the first root of that name is the answer; with one, a root lacking the child is passed over
    // and a later root of the same name is tried.
    ctx.resolveObject = [&roots](const std::string& path) -> SceneObject* {
        const auto slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        for (auto& r : roots) {
            if (!r || r->name != rootName) continue;
            if (slash == std::string::npos) return r.Get();
            if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->sceneObject();
        }
        return nullptr;
    };
    const Json& objects = scene["objects"];
    try {
        LoadContext::PathScope s(ctx, "objects");
        for (std::size_t i = 0; i < objects.size(); ++i) {
            LoadContext::PathScope n(ctx, i);
            roots.emplace_back(BuildObjectTree(objects[i], ctx, nullptr));
        }
        // Runs only once every root is in the list, so a reference may point to a root that comes
        // later in the file.
        ctx.RunDeferred();
    } catch (...) {
        for (auto& r : roots) Destroy(r.Get());
        throw;
    }
}

void SceneManager::ValidateScene(const std::string& name) {
    const std::string file = "scenes/" + name + ".json";
    const Json scene = Assets::LoadJson(file);
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        throw AssetError(file, "/", "an object with an \"objects\" array of object nodes");
    std::vector<Ref<SceneObject>> roots;
    BuildRoots(file, scene, roots);
    for (auto& r : roots) Destroy(r.Get());
}

int SceneManager::AddSceneLoadedListener(std::function<void(const std::string&)> f) {
    // Ids count up from 1 and are not reused, so removing an old id cannot drop a newer listener.
    listeners_.emplace_back(nextListener_, std::move(f));
    return nextListener_++;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

}  // namespace engine
