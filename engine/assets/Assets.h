#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Reflect.h"

namespace engine {

/// Base of data assets (assets/data/<Name>.json with {"type": "<TypeName>", ...fields}).
class DataAsset {
public:
    virtual ~DataAsset() = default;
    std::string name;  ///< the asset's path without extension, e.g. "data/LevelDatabase"
};

/// The assets directory and everything loaded from it by name, cached.
class Assets {
public:
    /// Where the assets are: the --assets flag, else $KITRACE_ASSETS, else "assets" next to the
    /// program (or one or two levels up, for build trees), else ./assets.
    static std::filesystem::path FindRoot(const std::string& flagValue, const std::string& programPath);
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    /// Whether a relative name stays inside the root: not absolute, no ".." part, and no link
    /// that leads out of it. Names come from data, so every lookup goes through this.
    static bool IsInsideRoot(const std::string& relativeFile);
    /// The full path of a file under the root; throws AssetError naming it when it would leave the root.
    static std::filesystem::path PathOf(const std::string& relativeFile);
    /// Whether a regular file exists under the root (false for names that leave it).
    static bool Exists(const std::string& relativeFile);
    /// Reads a text file under the root; throws AssetError naming the file when it is missing.
    static std::string ReadText(const std::string& relativeFile);
    /// Parses a JSON file under the root. Every error is an AssetError naming the file and the
    /// JSON pointer where reading stopped (syntax errors add line and column; numbers no double
    /// holds, nesting deeper than 128 and a member given twice are errors too).
    static Json LoadJson(const std::string& relativeFile);
    static Json ParseJson(const std::string& text, const std::string& file);
    /// Files under a directory of the root with the given extension, as relative paths, sorted.
    static std::vector<std::string> List(const std::string& relativeDir, const std::string& extension);

    /// Typed loading by name ("data/LevelDatabase", "materials/Ground"), cached per type and name.
    template <class T> static std::shared_ptr<T> Load(const std::string& name) {
        auto key = std::make_pair(std::type_index(typeid(T)), name);
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
        std::shared_ptr<T> loaded = LoaderFor<T>()(name);
        cache[key] = loaded;
        return loaded;
    }
    /// Installs the loader for an asset type (materials, meshes, clips...). Data assets that are
    /// registered records have a default loader.
    template <class T> static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string&)> f) {
        Loaders()[std::type_index(typeid(T))] = [f](const std::string& n) { return std::shared_ptr<void>(f(n)); };
    }
    static void ClearCache();

    /// Reads a data asset file into a registered record type.
    static std::shared_ptr<void> LoadRecord(const TypeInfo& type, const std::string& name);

private:
    template <class T> static std::function<std::shared_ptr<T>(const std::string&)> LoaderFor() {
        auto& loaders = Loaders();
        if (auto it = loaders.find(std::type_index(typeid(T))); it != loaders.end()) {
            auto f = it->second;
            return [f](const std::string& n) { return std::static_pointer_cast<T>(f(n)); };
        }
        return [](const std::string& n) {
            const TypeInfo* t = TypeRegistry::Get().Find<T>();
            if (!t) throw AssetError(n, "", "an asset type with a loader (none registered)");
            auto p = std::static_pointer_cast<T>(LoadRecord(*t, n));
            if constexpr (std::is_base_of_v<DataAsset, T>) p->name = n;
            return p;
        };
    }
    using AnyLoader = std::function<std::shared_ptr<void>(const std::string&)>;
    static std::map<std::type_index, AnyLoader>& Loaders();
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Cache();
};

/// Asset fields: "@data/LevelDatabase", "@materials/Ground".
template <class T> struct Codec<std::shared_ptr<T>> {
    static void Read(std::shared_ptr<T>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) { out.reset(); return; }
        if (!j.is_string() || j.get<std::string>().rfind('@', 0) != 0) ctx.Fail("an asset reference \"@path\" or null");
        const std::string name = j.get<std::string>().substr(1);
        if (!Assets::IsInsideRoot(name + ".json")) ctx.Fail("a reference inside the assets folder (\"@" + name + "\" leaves it)");
        try {
            out = Assets::Load<T>(name);
        } catch (const AssetError& e) {
            // Named here, where the reference is, and there, where the referenced file went wrong.
            ctx.Fail("an asset that loads (" + std::string(e.what()) + ")");
        }
    }
    static Json Write(const std::shared_ptr<T>& v) {
        if (!v) return nullptr;
        if constexpr (std::is_base_of_v<DataAsset, T>) return "@" + v->name;
        else return "@asset";
    }
};

}  // namespace engine
