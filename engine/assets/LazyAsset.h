#pragma once
#include <memory>
#include <string>

#include "engine/assets/Assets.h"

namespace engine {

/// A reference to an asset that is read when first used ("@data/levels/Level07" in data). A
/// list of sixty levels is one file name each until a level is played; reading the list only
/// checks that every named file is there. A file that turns out bad when used throws the
/// AssetError naming it, as a load at start would have.
template <class T> class LazyAsset {
public:
    LazyAsset() = default;
    /// One already loaded (or made in code).
    LazyAsset(std::shared_ptr<T> loaded) : loaded_(std::move(loaded)) {}  // NOLINT: stands in for the pointer
    static LazyAsset Named(std::string name) {
        LazyAsset a;
        a.name_ = std::move(name);
        return a;
    }

    /// The asset's name ("data/levels/Level07"), empty for one made in code.
    const std::string& name() const { return name_; }
    bool loaded() const { return loaded_ != nullptr; }
    /// Loads it on first call (cached with every other asset of its name).
    const std::shared_ptr<T>& get() const {
        if (!loaded_ && !name_.empty()) loaded_ = Assets::Load<T>(name_);
        return loaded_;
    }
    T* operator->() const { return get().get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return loaded_ != nullptr || !name_.empty(); }

private:
    std::string name_;
    mutable std::shared_ptr<T> loaded_;
};

template <class T> struct Codec<LazyAsset<T>> {
    static void Read(LazyAsset<T>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) { out = LazyAsset<T>(); return; }
        if (!j.is_string() || j.get<std::string>().rfind('@', 0) != 0) ctx.Fail("an asset reference \"@path\" or null");
        const std::string name = j.get<std::string>().substr(1);
        if (!Assets::IsInsideRoot(name + ".json")) ctx.Fail("a reference inside the assets folder (\"@" + name + "\" leaves it)");
        if (!Assets::Exists(name + ".json")) ctx.Fail("an asset that exists (no file " + name + ".json)");
        out = LazyAsset<T>::Named(name);
    }
    static Json Write(const LazyAsset<T>& v) {
        if (!v.name().empty()) return "@" + v.name();
        return Codec<std::shared_ptr<T>>::Write(v.loaded() ? v.get() : nullptr);
    }
};

}  // namespace engine
