#pragma once
#include <memory>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// An authored object tree (assets/templates/*.json) that Instantiate copies.
///
///     { "name": "Area", "layer": "Platform", "active": true, "tag": "Untagged",
///       "position": [0, 0, 14], "rotation": [0, 90, 0], "scale": [20, 1, 20],
///       "template": "@templates/Other",          (optional: start from a copy of another template)
///       "components": [ { "type": "AssembleArea", "enabled": true, "parking": "#Parking" } ],
///       "children": [ ... the same shape ... ] }
///
/// "#path" names an object of the same copy (from its root; "#" is the root), "@path" an asset.
class Template {
public:
    /// Loads and caches assets/<path>.json (path such as "templates/AssembleArea").
    static std::shared_ptr<const Template> Load(const std::string& path);

    std::string path;  ///< "templates/AssembleArea"
    std::string file;  ///< the file it came from, for errors
    Json root;
    std::string name() const;  ///< the root object's name
};

/// A field that holds a template (fields named ...Template). Reads "@templates/Name".
struct TemplateRef {
    std::shared_ptr<const Template> ptr;
    explicit operator bool() const { return static_cast<bool>(ptr); }
    std::string name() const { return ptr ? ptr->name() : std::string(); }
};
template <> struct Codec<TemplateRef> {
    static void Read(TemplateRef&, const Json&, LoadContext&);
    static Json Write(const TemplateRef& v) { return v.ptr ? Json("@" + v.ptr->path) : Json(); }
};

/// Copies a template under parent (or as a root). Components get their fields from the template;
/// "#" references resolve to the copy's own objects; Awake/OnEnable run once the whole copy is
/// built. A bad template throws AssetError and leaves nothing behind.
SceneObject* Instantiate(const TemplateRef& t, Transform* parent = nullptr);
SceneObject* Instantiate(const TemplateRef& t, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);
/// Loads the template at "templates/<name>" and copies it.
SceneObject* InstantiateByName(const std::string& templatePath, Transform* parent = nullptr);
template <class T> T* Instantiate(const TemplateRef& t, Transform* parent = nullptr) {
    SceneObject* o = Instantiate(t, parent);
    return o ? o->GetComponent<T>() : nullptr;
}

/// Builds one object node (and its subtree) without running any hook; the caller activates it
/// with Engine::ActivateBuilt. Used by templates and scenes.
SceneObject* BuildObjectTree(const Json& node, LoadContext& ctx, Transform* parent);
/// Builds a template in full (fields, references) and throws it away: a load check.
void ValidateTemplate(const Template& t);
/// Builds a copy with every hook held back, for tools that inspect what a template carries.
/// No game code runs; the caller destroys the copy.
SceneObject* BuildForInspection(const Template& t);

}  // namespace engine
