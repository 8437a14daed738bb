#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {

using Json = nlohmann::json;
class Component;
class SceneObject;
class Transform;

/// A load error: which file, where inside it (a JSON pointer such as /components/2/size) and
/// what was expected there.
class AssetError : public std::runtime_error {
public:
    AssetError(std::string file, std::string where, std::string expected);
    const std::string file, where, expected;
};

/// State of one load: the file, the JSON path being read, and, inside a template copy, how to
/// resolve "#path" references once the whole copy exists.
class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}
    const std::string& file() const { return file_; }

    struct PathScope {
        LoadContext& ctx;
        PathScope(LoadContext& c, const std::string& key) : ctx(c) { ctx.path_.push_back(key); }
        PathScope(LoadContext& c, std::size_t index) : ctx(c) { ctx.path_.push_back(std::to_string(index)); }
        ~PathScope() { ctx.path_.pop_back(); }
    };
    std::string Where() const;
    /// One key as a JSON pointer segment: "~" and "/" become "~0" and "~1".
    static std::string PointerSegment(const std::string& key);
    [[noreturn]] void Fail(const std::string& expected) const;

    /// Resolves "#a/b" to an object of the copy being built; none when there is no such object.
    std::function<SceneObject*(const std::string&)> resolveObject;
    /// Fix-ups that need the whole copy; each keeps the path it was registered at for errors.
    void Defer(std::function<void(LoadContext&)> fixup);
    void RunDeferred();

private:
    std::string file_;
    std::vector<std::string> path_;
    std::vector<std::pair<std::vector<std::string>, std::function<void(LoadContext&)>>> deferred_;
};

/// The sane values of a field, written where the field is registered and checked at every load
/// (so by --validate-assets too): each number in it (a vector's components, a list's elements)
/// lies in [min, max]; a list holds minCount..maxCount entries.
struct FieldLimits {
    std::optional<double> min, max;
    std::optional<std::size_t> minCount, maxCount;
    /// "a number from 0 to 100"; empty without a range.
    std::string RangeText() const;
    std::string CountText() const;
};

/// One registered field: its name and how to read it from JSON or show it as JSON.
struct FieldInfo {
    std::string name;
    std::function<void(void* object, const Json& value, LoadContext& ctx)> read;
    std::function<Json(const void* object)> write;
    std::shared_ptr<FieldLimits> limits;  ///< shared with `read`, which checks them
};

/// A reflected type: components, data assets and the plain records inside them.
struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    std::function<std::unique_ptr<Component>()> createComponent;  ///< set for component types
    bool contactHooks = true;  ///< a component type that overrides a contact hook (Component::HasContactHooks)
    std::function<std::shared_ptr<void>()> createData;           ///< set for data and record types

    const FieldInfo* FindField(const std::string& fieldName) const;
    bool IsA(const TypeInfo* other) const;
    /// Reads every member of a JSON object into the fields; an unknown member is an error.
    /// `skip` lists members that the caller handles itself (such as "type").
    void ReadObject(void* object, const Json& j, LoadContext& ctx, std::initializer_list<const char*> skip = {}) const;
    Json WriteObject(const void* object) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();
    void Add(std::unique_ptr<TypeInfo> type);
    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T> const TypeInfo* Find() const { return Find(std::type_index(typeid(T))); }
    std::vector<const TypeInfo*> All() const;
    /// Records that `name`'s base is the C++ type `base`, linked once every type is registered.
    void LinkBaseLater(const std::string& name, std::type_index base);

private:
    void LinkPendingBases() const;
    mutable std::vector<std::pair<std::string, std::type_index>> pendingBases_;
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, const TypeInfo*> byType_;
};

/// Enumerations readable by name (or by number) from data.
template <class E> struct EnumNames {
    static const std::vector<std::pair<E, const char*>>& Get();  // specialise with ENGINE_ENUM
};

// ---- Codecs: how one C++ value type reads from and writes to JSON ----

template <class V, class = void> struct Codec;  // reflected records: see the fallback below

template <> struct Codec<bool> { static void Read(bool&, const Json&, LoadContext&); static Json Write(const bool& v) { return v; } };
template <> struct Codec<int> { static void Read(int&, const Json&, LoadContext&); static Json Write(const int& v) { return v; } };
template <> struct Codec<float> { static void Read(float&, const Json&, LoadContext&); static Json Write(const float& v) { return v; } };
template <> struct Codec<double> { static void Read(double&, const Json&, LoadContext&); static Json Write(const double& v) { return v; } };
template <> struct Codec<std::string> { static void Read(std::string&, const Json&, LoadContext&); static Json Write(const std::string& v) { return v; } };
template <> struct Codec<Vector2> { static void Read(Vector2&, const Json&, LoadContext&); static Json Write(const Vector2& v); };
template <> struct Codec<Vector3> { static void Read(Vector3&, const Json&, LoadContext&); static Json Write(const Vector3& v); };
template <> struct Codec<Vector4> { static void Read(Vector4&, const Json&, LoadContext&); static Json Write(const Vector4& v); };
/// Quaternions are written as Euler angles in degrees [x, y, z].
template <> struct Codec<Quaternion> { static void Read(Quaternion&, const Json&, LoadContext&); static Json Write(const Quaternion& v); };
/// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <> struct Codec<Color> { static void Read(Color&, const Json&, LoadContext&); static Json Write(const Color& v); };

/// A JSON number that a float holds (fails with `what` for anything else, and names the
/// overflow for numbers such as 1e39).
float ReadFloat(const Json& j, LoadContext& ctx, const char* what);

template <class E> struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(E& out, const Json& j, LoadContext& ctx) {
        const auto& names = EnumNames<E>::Get();
        if (j.is_string()) {
            for (auto& [v, n] : names)
                if (j.get<std::string>() == n) { out = v; return; }
        } else if (j.is_number_integer() && !(j.is_number_unsigned() && j.get<unsigned long long>() > INT32_MAX)) {
            // Compared as 64 bits: a huge number must not wrap onto a valid value.
            const long long i = j.get<long long>();
            for (auto& [v, n] : names)
                if (static_cast<long long>(v) == i) { out = v; return; }
        }
        std::string expected = "one of";
        for (auto& [v, n] : names) expected += std::string(" \"") + n + "\"";
        ctx.Fail(expected);
    }
    static Json Write(const E& v) {
        for (auto& [e, n] : EnumNames<E>::Get())
            if (e == v) return n;
        return static_cast<int>(v);
    }
};

template <class V> struct Codec<std::vector<V>> {
    static void Read(std::vector<V>& out, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("an array");
        std::vector<V> tmp(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            LoadContext::PathScope s(ctx, i);
            Codec<V>::Read(tmp[i], j[i], ctx);
        }
        out = std::move(tmp);
    }
    static Json Write(const std::vector<V>& v) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(Codec<V>::Write(e));
        return a;
    }
};

/// Finds the component of type T on the object at a "#path" of the copy; declared here,
/// defined where SceneObject is complete.
Component* FindComponentForRef(SceneObject* o, const TypeInfo* type, std::type_index cpp,
                               Component* (*cast)(SceneObject*));

/// Object references inside a template copy: "#path" (a path from the copy's root; "#" alone is
/// the root) or null. Component references take the first component of that type on the object.
template <class T> struct Codec<Ref<T>> {
    static void Read(Ref<T>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) { out = nullptr; return; }
        if (!j.is_string() || j.get<std::string>().rfind('#', 0) != 0) ctx.Fail("a reference \"#path\" or null");
        if (!ctx.resolveObject) ctx.Fail("a reference inside a template copy (none can be resolved here)");
        const std::string path = j.get<std::string>().substr(1);
        Ref<T>* target = &out;
        ctx.Defer([target, path](LoadContext& c) {
            SceneObject* o = c.resolveObject(path);
            if (!o) c.Fail("an object at \"#" + path + "\" in this template");
            T* found = Resolve(o);
            if (!found) c.Fail(std::string("a ") + TypeLabel() + " on \"#" + path + "\"");
            *target = found;
        });
    }
    static Json Write(const Ref<T>& r);
    static T* Resolve(SceneObject* o);
    static const char* TypeLabel();
};

/// Reflected records and any registered struct: a JSON object whose members are the fields.
template <class V, class> struct Codec {
    static void Read(V& out, const Json& j, LoadContext& ctx) {
        const TypeInfo* t = TypeRegistry::Get().Find<V>();
        if (!t) ctx.Fail("a value of a type that can be read from data (this type is not registered)");
        if (!j.is_object()) ctx.Fail("an object with the fields of " + t->name);
        V tmp{};
        t->ReadObject(&tmp, j, ctx);
        out = std::move(tmp);
    }
    static Json Write(const V& v) {
        const TypeInfo* t = TypeRegistry::Get().Find<V>();
        return t ? t->WriteObject(&v) : Json();
    }
};

// ---- Limits: which field values a range or a count applies to ----

template <class V> struct HasNumbers : std::bool_constant<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>> {};
template <> struct HasNumbers<Vector2> : std::true_type {};
template <> struct HasNumbers<Vector3> : std::true_type {};
template <> struct HasNumbers<Vector4> : std::true_type {};
template <class V> struct HasNumbers<std::vector<V>> : HasNumbers<V> {};
template <class V> struct IsList : std::false_type {};
template <class V> struct IsList<std::vector<V>> : std::true_type {};

/// Checks a value just read against its field's limits; fails at the number that is out.
template <class V> void CheckLimits(const V& v, const FieldLimits& l, LoadContext& ctx) {
    if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) {
        const double d = static_cast<double>(v);
        if ((l.min && d < *l.min) || (l.max && d > *l.max)) ctx.Fail(l.RangeText());
    } else if constexpr (std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> || std::is_same_v<V, Vector4>) {
        if (!l.min && !l.max) return;
        for (int i = 0; i < V::length(); ++i) {
            LoadContext::PathScope s(ctx, static_cast<std::size_t>(i));
            CheckLimits(v[i], l, ctx);
        }
    } else if constexpr (IsList<V>::value) {
        if ((l.minCount && v.size() < *l.minCount) || (l.maxCount && v.size() > *l.maxCount)) ctx.Fail(l.CountText());
        if constexpr (HasNumbers<V>::value) {
            if (!l.min && !l.max) return;
            for (std::size_t i = 0; i < v.size(); ++i) {
                LoadContext::PathScope s(ctx, i);
                CheckLimits(v[i], l, ctx);
            }
        }
    }
}

template <class T> class TypeBuilder;

/// The field just registered, for its limits: `b.Field("speed", &Car::speed).Range(0, 100)`.
template <class T, class M> class FieldBuilder {
public:
    FieldBuilder(TypeBuilder<T>& b, FieldLimits& l) : builder_(b), limits_(l) {}
    /// Every number in the field (each component of a vector, each element of a list) in [min, max].
    FieldBuilder& Range(double min, double max) {
        static_assert(HasNumbers<M>::value, "Range applies to numbers, vectors and lists of them");
        limits_.min = min;
        limits_.max = max;
        return *this;
    }
    /// A list field holds min..max entries.
    FieldBuilder& Count(std::size_t min, std::size_t max) {
        static_assert(IsList<M>::value, "Count applies to lists");
        limits_.minCount = min;
        limits_.maxCount = max;
        return *this;
    }
    template <class M2, class C> FieldBuilder<T, M2> Field(const char* name, M2 C::*member) { return builder_.Field(name, member); }

private:
    TypeBuilder<T>& builder_;
    FieldLimits& limits_;
};

/// Builder used inside a registration: `b.Field("speed", &Car::speed).Range(0, 100);`
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& t) : type_(t) {}
    template <class M, class C>
    FieldBuilder<T, M> Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        auto limits = std::make_shared<FieldLimits>();
        type_.fields.push_back(FieldInfo{
            name,
            [member, limits](void* o, const Json& j, LoadContext& ctx) {
                M& value = static_cast<T*>(o)->*member;
                Codec<M>::Read(value, j, ctx);
                CheckLimits(value, *limits, ctx);
            },
            [member](const void* o) { return Codec<M>::Write(static_cast<const T*>(o)->*member); }, limits});
        return FieldBuilder<T, M>(*this, *limits);
    }

private:
    TypeInfo& type_;
};

namespace detail {
template <class T, class Base>
struct ComponentRegistrar {
    ComponentRegistrar(const char* name, void (*describe)(TypeBuilder<T>&));
};
template <class T>
struct RecordRegistrar {
    RecordRegistrar(const char* name, void (*describe)(TypeBuilder<T>&));
};
}  // namespace detail

}  // namespace engine

/// Registers a component type and its fields, in the type's .cpp, with the sane values of each
/// number next to it (checked at every load and so by --validate-assets):
///     ENGINE_COMPONENT(BoxCollider, Collider) { b.Field("size", &BoxCollider::size).Range(0, 10000); }
/// Use `engine::Component` as the base for direct components.
#define ENGINE_COMPONENT(Type, Base)                                                                  \
    static void EngineDescribe_##Type(::engine::TypeBuilder<Type>& b);                              \
    static ::engine::detail::ComponentRegistrar<Type, Base> engineRegistrar_##Type(#Type, &EngineDescribe_##Type); \
    static void EngineDescribe_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& b)

/// Registers a plain record or data asset type (a struct read from data).
#define ENGINE_RECORD(Type)                                                                           \
    static void EngineDescribe_##Type(::engine::TypeBuilder<Type>& b);                              \
    static ::engine::detail::RecordRegistrar<Type> engineRegistrar_##Type(#Type, &EngineDescribe_##Type); \
    static void EngineDescribe_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& b)

/// Names the values of an enum for data: ENGINE_ENUM(VehicleType, {{VehicleType::Car, "Car"}, ...});
#define ENGINE_ENUM(E, ...)                                                                             \
    template <> const std::vector<std::pair<E, const char*>>& engine::EnumNames<E>::Get() {            \
        static const std::vector<std::pair<E, const char*>> names = __VA_ARGS__;                      \
        return names;                                                                                   \
    }

#include "engine/core/Reflect.inl"
