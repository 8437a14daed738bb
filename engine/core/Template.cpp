/*
 * Turns JSON object nodes into live object trees. Template::Load parses and caches a file,
 * TemplateBuilder walks its nodes recursively to create objects, fields and components, and
 * BuildCopy then runs the deferred work, such as references between objects. Hooks stay held back
 * during all of this, and Instantiate releases them at the end through ActivateBuilt. Wrong input
 * raises an error through the LoadContext, which tracks the path of the member being read. The
 * template cache and the chain of templates under construction are static state shared by all
 * calls.
 */
#include "engine/core/Template.h"

#include <algorithm>
#include <map>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"

namespace engine {

namespace {
/// Object nodes sit inside this box, and their scales and angles stay this size: far more than
/// any course piece needs, small enough that the physics and the renderer stay exact.
constexpr float kMaxCoordinate = 10000;  ///< units from the parent, each axis
constexpr float kMaxScale = 1000;        ///< each axis, either sign
constexpr float kMaxAngle = 720;         ///< degrees, either way

/// Templates that are being built right now, to catch one that starts from itself.
std::vector<std::string>& BuildingChain() {
    static std::vector<std::string> chain;
    return chain;
}

const char* const kNodeKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                 "template", "components", "children"};

bool IsNodeKey(const std::string& key) {
    return std::any_of(std::begin(kNodeKeys), std::end(kNodeKeys), [&](const char* k) { return key == k; });
}

// Reads the vector first and then checks it against the symmetric range, so a position is checked
// against -10000..10000 on each axis.
void ReadLimited(Vector3& out, const Json& j, LoadContext& ctx, float limit) {
    Codec<Vector3>::Read(out, j, ctx);
    FieldLimits limits;
    limits.min = -limit;
    limits.max = limit;
    CheckLimits(out, limits, ctx);
}
}  // namespace

// Without a string name in the root node, the last part of the path serves:
// "templates/AssembleArea" gives "AssembleArea". A path with no slash is returned whole, because
// npos + 1 wraps to 0.
std::string Template::name() const {
    if (root.is_object() && root.contains("name") && root["name"].is_string()) return root["name"].get<std::string>();
    return path.substr(path.rfind('/') + 1);
}

std::shared_ptr<const Template> Template::Load(const std::string& path) {
    static std::map<std::string, std::shared_ptr<const Template>> cache;
    // The cache follows the assets root: tests switch roots.
    static std::filesystem::path cachedRoot;
    if (cachedRoot != Assets::Root()) {
        // This drops only the cache's own share; a TemplateRef that still holds an old template
        // keeps it alive.
        cache.clear();
        cachedRoot = Assets::Root();
    }
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto t = std::make_shared<Template>();
    t->path = path;
    t->file = path + ".json";
    t->root = Assets::LoadJson(t->file);
    if (!t->root.is_object()) throw AssetError(t->file, "/", "an object node (name, components, children)");
    // Stored only after the file has parsed and proved to be an object, so a failed load is not
    // remembered and the next call reads the file again.
    cache[path] = t;
    return t;
}

// Null clears the reference. Anything else must pass the checks in order, and each step relies on
// Fail not returning: t, for example, is used right after the catch block. The output is assigned
// last, so a rejected reference leaves it as it was.
void Codec<TemplateRef>::Read(TemplateRef& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) { out.ptr.reset(); return; }
    if (!j.is_string() || j.get<std::string>().rfind('@', 0) != 0) ctx.Fail("a template reference \"@templates/Name\" or null");
    const std::string path = j.get<std::string>().substr(1);
    // Tested before Exists, so a path that leads out of the assets folder is refused without being
    // looked up on disk.
    if (!Assets::IsInsideRoot(path + ".json")) ctx.Fail("a reference inside the assets folder (\"@" + path + "\" leaves it)");
    if (!Assets::Exists(path + ".json")) ctx.Fail("a template that exists (no file " + path + ".json)");
    std::shared_ptr<const Template> t;
    try {
        t = Template::Load(path);
    } catch (const AssetError& e) {
        // Reported again through the referring context, with the loaded file's own message quoted
        // inside.
        ctx.Fail("a template that loads (" + std::string(e.what()) + ")");
    }
    // A material or a data asset is an object too: tell them apart by their members.
    if (t->root.contains("type") && t->root["type"].is_string())
        ctx.Fail("a template (" + t->file + " is not one: it is a " + t->root["type"].get<std::string>() + " data asset)");
    // Any member that no node may have rules the file out, which also covers a "type" that is not
    // a string.
    for (auto it = t->root.begin(); it != t->root.end(); ++it)
        if (!IsNodeKey(it.key()))
            ctx.Fail("a template (" + t->file + " is not one: it has \"" + it.key() + "\", which no object node has)");
    out.ptr = std::move(t);
}

/// Builds object trees from nodes, with every hook held back until the whole copy exists.
class TemplateBuilder {
public:
    static SceneObject* Build(const Json& node, LoadContext& ctx, Transform* parent, bool isCopyRoot);

private:
    static void ApplyNode(SceneObject* o, const Json& node, LoadContext& ctx, bool fromTemplate);
    static void AddComponents(SceneObject* o, const Json& list, LoadContext& ctx);
};

namespace {
// Maps a path within one copy to its object: an empty path gives the root, any other is looked up
// below the root's transform. Gives null when the root reference is empty or nothing is found.
std::function<SceneObject*(const std::string&)> CopyResolver(SceneObject* root) {
    Ref<SceneObject> r(root);
    return [r](const std::string& path) -> SceneObject* {
        if (!r) return nullptr;
        if (path.empty()) return r.Get();
        Transform* t = r->transform()->Find(path);
        return t ? t->sceneObject() : nullptr;
    };
}
}  // namespace

// Creates the object for one node, or starts from a full copy of the node's template, then applies
// the node's own members on top. isCopyRoot marks the object that "#" paths start from; plain
// children pass false and keep the resolver already set.
SceneObject* TemplateBuilder::Build(const Json& node, LoadContext& ctx, Transform* parent, bool isCopyRoot) {
    if (!node.is_object()) ctx.Fail("an object node (name, components, children)");
    // Unknown members are errors, so a misspelt "postion" fails at its own path and is not
    // silently ignored.
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!IsNodeKey(it.key())) {
            LoadContext::PathScope s(ctx, it.key());
            ctx.Fail("a node member (name, tag, layer, active, position, rotation, scale, template, components, children)");
        }
    }
    SceneObject* o = nullptr;
    if (node.contains("template")) {
        LoadContext::PathScope s(ctx, "template");
        TemplateRef inner;
        Codec<TemplateRef>::Read(inner, node["template"], ctx);
        if (!inner) ctx.Fail("a template reference");
        auto& chain = BuildingChain();
        // If A starts from B and B from A, the chain grows to B, A and the next request for B
        // fails here. The outermost template is not on the chain, so it is caught one round later.
        if (std::find(chain.begin(), chain.end(), inner.ptr->path) != chain.end())
            ctx.Fail("a template that does not start from itself (" + inner.ptr->path + " is already being built)");
        if (chain.size() >= 16) ctx.Fail("templates started from each other at most 16 deep");
        chain.push_back(inner.ptr->path);
        // A destructor does the pop so that the chain is also restored when the nested build
        // throws.
        struct Pop {
            ~Pop() { BuildingChain().pop_back(); }
        } pop;
        // The inner template gets its own context: its errors name its own file and its "#" paths
        // start at its own root. Its deferred work must run before this context goes away, and
        // before the outer node's overrides are applied.
        LoadContext innerCtx(inner.ptr->file);
        o = Build(inner.ptr->root, innerCtx, parent, true);
        innerCtx.RunDeferred();
    } else {
        std::string name = "Object";
        if (node.contains("name")) {
            LoadContext::PathScope s(ctx, "name");
            Codec<std::string>::Read(name, node["name"], ctx);
        }
        o = Engine::Current().CreateObject(name, parent);
        // Set before any component is attached, so that no hook can run on a half-built object.
        o->hooksDeferred_ = true;
    }
    // A resolver the caller has already set is kept. It is set before ApplyNode so that BuildCopy
    // can still reach the object if a member fails to load.
    if (isCopyRoot && !ctx.resolveObject) ctx.resolveObject = CopyResolver(o);
    ApplyNode(o, node, ctx, node.contains("template"));
    return o;
}

// Applies only the members the node has, so on a copy from a template the absent ones keep the
// template's values. The name is read here only in that case; a plain node got its name at
// creation.
void TemplateBuilder::ApplyNode(SceneObject* o, const Json& node, LoadContext& ctx, bool fromTemplate) {
    Transform* t = o->transform();
    if (fromTemplate && node.contains("name")) {
        LoadContext::PathScope s(ctx, "name");
        Codec<std::string>::Read(o->name, node["name"], ctx);
    }
    if (node.contains("tag")) {
        LoadContext::PathScope s(ctx, "tag");
        Codec<std::string>::Read(o->tag, node["tag"], ctx);
    }
    if (node.contains("layer")) {
        LoadContext::PathScope s(ctx, "layer");
        const Json& l = node["layer"];
        // Compared as 64 bits: 2^32 must not wrap onto layer 0.
        const bool small = l.is_number_integer() && !(l.is_number_unsigned() && l.get<unsigned long long>() > 31);
        // 0 and 31 pass; -1 fails the range test and, not being a string either, ends in Fail.
        if (small && l.get<long long>() >= 0 && l.get<long long>() < 32) o->layer = static_cast<int>(l.get<long long>());
        else if (l.is_string() && LayerMask::NameToLayer(l.get<std::string>()) >= 0) o->layer = LayerMask::NameToLayer(l.get<std::string>());
        else ctx.Fail("a layer named in project.json or a number 0..31");
    }
    if (node.contains("position")) {
        LoadContext::PathScope s(ctx, "position");
        Vector3 p;
        ReadLimited(p, node["position"], ctx, kMaxCoordinate);
        t->SetLocalPosition(p);
    }
    if (node.contains("rotation")) {
        LoadContext::PathScope s(ctx, "rotation");
        Vector3 euler;
        // The same JSON is read twice: once as plain angles, only to check their size, and once as
        // the quaternion that is stored.
        ReadLimited(euler, node["rotation"], ctx, kMaxAngle);
        Quaternion q;
        Codec<Quaternion>::Read(q, node["rotation"], ctx);
        t->SetLocalRotation(q);
    }
    if (node.contains("scale")) {
        LoadContext::PathScope s(ctx, "scale");
        Vector3 v;
        ReadLimited(v, node["scale"], ctx, kMaxScale);
        t->SetLocalScale(v);
    }
    if (node.contains("components")) {
        LoadContext::PathScope s(ctx, "components");
        AddComponents(o, node["components"], ctx);
    }
    if (node.contains("children")) {
        LoadContext::PathScope s(ctx, "children");
        const Json& children = node["children"];
        if (!children.is_array()) ctx.Fail("an array of object nodes");
        for (std::size_t i = 0; i < children.size(); ++i) {
            LoadContext::PathScope c(ctx, i);
            // Children are always created new, so those listed beside a template are added to the
            // ones the template brought.
            Build(children[i], ctx, t, false);
        }
    }
    // Handled after the children because the walk below must reach the whole subtree.
    if (node.contains("active")) {
        LoadContext::PathScope s(ctx, "active");
        bool active = true;
        Codec<bool>::Read(active, node["active"], ctx);
        // Hooks are held back, so this only sets the flags.
        o->activeSelf_ = active;
        const bool parentActive = !t->parent() || t->parent()->sceneObject()->activeInHierarchy_;
        std::vector<SceneObject*> stack{o};
        // A parent's flag is settled before its children are pushed, so each child reads a current
        // value. If o is inactive, a child with activeSelf_ true still ends with
        // activeInHierarchy_ false.
        while (!stack.empty()) {
            SceneObject* s2 = stack.back();
            stack.pop_back();
            const Transform* p = s2->transform()->parent();
            const bool pa = s2 == o ? parentActive : p->sceneObject()->activeInHierarchy_;
            s2->activeInHierarchy_ = s2->activeSelf_ && pa;
            for (Transform* c : s2->transform()->children()) stack.push_back(c->sceneObject());
        }
    }
}

void TemplateBuilder::AddComponents(SceneObject* o, const Json& list, LoadContext& ctx) {
    if (!list.is_array()) ctx.Fail("an array of components");
    for (std::size_t i = 0; i < list.size(); ++i) {
        LoadContext::PathScope s(ctx, i);
        const Json& cj = list[i];
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) ctx.Fail("a component object with a \"type\"");
        const std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (!type || !type->createComponent) {
            LoadContext::PathScope ts(ctx, "type");
            ctx.Fail("a registered component type (\"" + typeName + "\" is not one)");
        }
        // A component of the same type from an inner template is overridden, not doubled.
        Component* c = nullptr;
        for (auto& existing : o->components_)
            if (existing->typeInfo() == type) { c = existing.get(); break; }
        if (!c) {
            c = o->AttachComponent(type->createComponent(), false);
            c->type_ = type;
        }
        if (cj.contains("enabled")) {
            LoadContext::PathScope es(ctx, "enabled");
            Codec<bool>::Read(c->enabled_, cj["enabled"], ctx);
        }
        // "type" and "enabled" are named here because they were handled above and are not fields
        // of the component type.
        type->ReadObject(c, cj, ctx, {"type", "enabled"});
    }
}

// Does not run the deferred work: the caller owns ctx and has to call RunDeferred on it before
// activating the tree.
SceneObject* BuildObjectTree(const Json& node, LoadContext& ctx, Transform* parent) {
    return TemplateBuilder::Build(node, ctx, parent, true);
}

namespace {
SceneObject* BuildCopy(const Template& t, Transform* parent) {
    LoadContext ctx(t.file);
    SceneObject* root = nullptr;
    try {
        root = TemplateBuilder::Build(t.root, ctx, parent, true);
        // Waits until the whole tree exists, since a reference may name an object that appears
        // later in the file than the component holding it.
        ctx.RunDeferred();
    } catch (...) {
        // Nothing of a bad copy stays: no hook ran, so it can go quietly.
        if (root) Engine::Current().Destroy(root);
        else if (ctx.resolveObject) {
            // Build threw before returning, so root is still null and the resolver is the way to
            // the unfinished object.
            if (SceneObject* partial = ctx.resolveObject("")) Engine::Current().Destroy(partial);
        }
        throw;
    }
    return root;
}
}  // namespace

// An empty reference is logged and gives null, while a template that fails to build throws, so
// callers have both outcomes to handle.
SceneObject* Instantiate(const TemplateRef& t, Transform* parent) {
    if (!t) {
        Log::Error("Instantiate: the template is none");
        return nullptr;
    }
    SceneObject* root = BuildCopy(*t.ptr, parent);
    Engine::Current().ActivateBuilt(root);
    return root;
}

SceneObject* Instantiate(const TemplateRef& t, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    if (!t) {
        Log::Error("Instantiate: the template is none");
        return nullptr;
    }
    SceneObject* root = BuildCopy(*t.ptr, parent);
    // Placed before activation, so that Awake and OnEnable already see the requested position and
    // rotation and not the template's.
    root->transform()->SetPositionAndRotation(position, rotation);
    Engine::Current().ActivateBuilt(root);
    return root;
}

// The path goes to Load unchanged and must therefore include its folder, as in
// "templates/AssembleArea". A file that cannot be loaded throws here and does not give null.
SceneObject* InstantiateByName(const std::string& templatePath, Transform* parent) {
    return Instantiate(TemplateRef{Template::Load(templatePath)}, parent);
}

SceneObject* BuildForInspection(const Template& t) { return BuildCopy(t, nullptr); }

// Needs a current Engine, as real objects are created. Success means returning normally; a bad
// template throws out of BuildCopy. The copy is never activated.
void ValidateTemplate(const Template& t) {
    SceneObject* root = BuildCopy(t, nullptr);
    Engine::Current().Destroy(root);
}

}  // namespace engine
