/*
 * Walks the project settings, templates, screens, scenes and data records and gathers messages
 * instead of stopping at the first failure. Each load runs inside Check, which turns an exception
 * into a line of text and lets the walk go on. The game's own rules run last, and only while the
 * list is still empty. Duplicates are then dropped, with the order of first appearance kept.
 */
#include "app/AssetCheck.h"

#include <algorithm>

#include "app/GameDataCheck.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

namespace kitrace {

using namespace engine;

namespace {

// Cuts five characters without looking at them, so the argument must end in ".json":
// "scenes/Main.json" gives "scenes/Main".
std::string Stem(const std::string& relative) { return relative.substr(0, relative.size() - 5); }  // drop ".json"

template <class F>
void Check(std::vector<std::string>& problems, F&& f) {
    try {
        f();
    } catch (const AssetError& e) {
        problems.push_back(e.what());
    } catch (const std::exception& e) {
        problems.push_back(e.what());
    }
}

}  // namespace

std::vector<std::string> CheckAllAssets() {
    std::vector<std::string> problems;
    Check(problems, [] { ProjectSettings::Load(); });
    for (const std::string& file : Assets::List("templates", ".json"))
        Check(problems, [&] { ValidateTemplate(*Template::Load(Stem(file))); });
    for (const std::string& file : Assets::List("screens", ".json"))
        Check(problems, [&] { ValidateTemplate(*Template::Load(Stem(file))); });
    for (const std::string& file : Assets::List("scenes", ".json")) {
        // ValidateScene gets the name without its folder, so "scenes/Main.json" is passed on as
        // "Main".
        const std::string name = Stem(file).substr(std::string("scenes/").size());
        Check(problems, [&] { Engine::Current().scenes().ValidateScene(name); });
    }
    for (const std::string& file : Assets::List("data", ".json")) {
        Check(problems, [&] {
            const Json j = Assets::LoadJson(file);
            // The key is proved present before its value is read, and the value proved a string
            // before it is converted.
            if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
                throw AssetError(file, "/type", "the name of the asset's type");
            const TypeInfo* type = TypeRegistry::Get().Find(j["type"].get<std::string>());
            if (!type) throw AssetError(file, "/type", "a registered data asset type");
            Assets::LoadRecord(*type, Stem(file));
        });
    }
    for (const std::string& name : ProjectSettings::Get().scenes)
        if (!Assets::Exists("scenes/" + name + ".json"))
            problems.push_back("project.json: at /scenes: expected a scene file scenes/" + name + ".json");
    // The game's own rules need data that loads; checking them on broken data only repeats errors.
    if (problems.empty())
        for (auto& p : CheckGameData()) problems.push_back(p);
    Engine::Current().Step();  // let the checked copies go
    // A template used by others fails in each of them with the same message: report it once.
    std::vector<std::string> unique;
    // A linear search rather than a sorted set, so messages stay in the order the checks found
    // them.
    for (auto& p : problems)
        if (std::find(unique.begin(), unique.end(), p) == unique.end()) unique.push_back(std::move(p));
    return unique;
}

}  // namespace kitrace
