/*
 * Turns JSON into C++ objects and back through registered type descriptions, and reports bad
 * content with file, position and expectation. TypeRegistry owns the descriptions and links base
 * types on lookup; TypeInfo walks an object's fields along that base chain, and the codecs convert
 * single values. A LoadContext travels through every read, carrying the current path for error
 * messages and the fixups to run later. Readers signal failure by throwing through
 * LoadContext::Fail.
 */
#include "engine/core/Reflect.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace engine {

// The message base is built before the members, so it still sees the strings that the member
// initialisers then move from. An empty position is left out of the message.
AssetError::AssetError(std::string file_, std::string where_, std::string expected_)
    : std::runtime_error(file_ + (where_.empty() ? std::string() : ": at " + where_) + ": expected " + expected_),
      file(std::move(file_)), where(std::move(where_)), expected(std::move(expected_)) {}

// Joins the path in JSON Pointer style: keys "a" and "b/c" give "/a/b~1c". The root reads as "/",
// so a message always has a position.
std::string LoadContext::Where() const {
    if (path_.empty()) return "/";
    std::string w;
    for (auto& p : path_) w += "/" + PointerSegment(p);
    return w;
}

std::string LoadContext::PointerSegment(const std::string& key) {
    std::string s;
    // Escaping in a single pass matters: replacing "/" first and "~" afterwards would turn "~1"
    // into "~01".
    for (char c : key) s += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
    return s;
}

namespace {
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

// Without limits the text is empty.
std::string FieldLimits::RangeText() const {
    if (min && max) return "a number from " + Number(*min) + " to " + Number(*max);
    if (min) return "a number of at least " + Number(*min);
    if (max) return "a number of at most " + Number(*max);
    return {};
}

std::string FieldLimits::CountText() const {
    const auto n = [](std::size_t v) { return std::to_string(v); };
    if (minCount && maxCount) return "a list of " + n(*minCount) + " to " + n(*maxCount) + " entries";
    if (minCount) return "a list of at least " + n(*minCount) + " entries";
    if (maxCount) return "a list of at most " + n(*maxCount) + " entries";
    return {};
}

// Always throws, which is why readers carry on after a failed check without a return.
void LoadContext::Fail(const std::string& expected) const { throw AssetError(file_, Where(), expected); }

// The path is stored with the fixup so that a failure much later still names the place in the file
// that asked for it.
void LoadContext::Defer(std::function<void(LoadContext&)> fixup) { deferred_.emplace_back(path_, std::move(fixup)); }

void LoadContext::RunDeferred() {
    // Taking the list out first lets a fixup call Defer without disturbing this loop; what it adds
    // waits for the next RunDeferred.
    auto work = std::move(deferred_);
    deferred_.clear();
    const auto saved = path_;
    for (auto& [path, f] : work) {
        path_ = path;
        f(*this);
    }
    path_ = saved;
}

// The type's own fields are searched before its base's, so a derived field hides a base field of
// the same name.
const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

// Compares descriptions by address. A type counts as its own kind, and a null argument gives
// false.
bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

// Sets only the fields present in j, so the others keep the values the object already had. Keys in
// skip are passed over without a check; any other key that is not a field, here or in a base, is
// an error, which catches misspelt names.
void TypeInfo::ReadObject(void* object, const Json& j, LoadContext& ctx, std::initializer_list<const char*> skip) const {
    if (!j.is_object()) ctx.Fail("an object with the fields of " + name);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::any_of(skip.begin(), skip.end(), [&](const char* s) { return key == s; })) continue;
        // Opened outside the try block so that the path still includes this key when the catch
        // below reports the error.
        LoadContext::PathScope scope(ctx, key);
        const FieldInfo* f = FindField(key);
        if (!f) ctx.Fail("a field of " + name + " (\"" + key + "\" is not one)");
        try {
            // An AssetError from a nested reader is not a Json::exception, so it passes through
            // with its own, deeper position.
            f->read(object, it.value(), ctx);
        } catch (const Json::exception& e) {
            // A reader that trusted the JSON's shape: still an error in this file, at this field.
            ctx.Fail("a value a " + name + "." + key + " can hold (" + e.what() + ")");
        }
    }
}

Json TypeInfo::WriteObject(const void* object) const {
    Json j = Json::object();
    std::vector<const TypeInfo*> chain;
    // Inserting at the front puts the root base first. Derived fields are written last and replace
    // base fields of the same name, matching the choice FindField makes.
    for (const TypeInfo* t = this; t; t = t->base) chain.insert(chain.begin(), t);
    for (const TypeInfo* t : chain)
        for (auto& f : t->fields) j[f.name] = f.write(object);
    return j;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(std::unique_ptr<TypeInfo> type) {
    // Taken before the move below empties type. byName_ owns the description, while byType_ only
    // points to it.
    const TypeInfo* raw = type.get();
    byType_[raw->cppType] = raw;
    byName_[raw->name] = std::move(type);
}

// Types may register before their bases, so only the base's type index is noted here and resolved
// at the next lookup.
void TypeRegistry::LinkBaseLater(const std::string& name, std::type_index base) { pendingBases_.emplace_back(name, base); }

void TypeRegistry::LinkPendingBases() const {
    if (pendingBases_.empty()) return;
    // The loop puts unresolved pairs back on pendingBases_, so it must walk a separate list. A
    // base that is still unregistered is simply tried again on the next lookup.
    auto pending = std::move(pendingBases_);
    pendingBases_.clear();
    for (auto& [name, base] : pending) {
        auto it = byName_.find(name);
        auto b = byType_.find(base);
        if (it != byName_.end() && b != byType_.end()) it->second->base = b->second;
        else pendingBases_.emplace_back(name, base);
    }
}

const TypeInfo* TypeRegistry::Find(const std::string& typeName) const {
    // Links first, so a caller does not get a description whose base is registered but not yet
    // attached.
    LinkPendingBases();
    auto it = byName_.find(typeName);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    LinkPendingBases();
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    LinkPendingBases();
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : byName_) out.push_back(t.get());
    return out;
}

// ---- codecs ----

float ReadFloat(const Json& j, LoadContext& ctx, const char* what) {
    if (!j.is_number()) ctx.Fail(what);
    const double d = j.get<double>();
    // A double such as 1e39 turns into an infinite float: no position, size or speed is that.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) ctx.Fail("a number a float can hold");
    return static_cast<float>(d);
}

void Codec<bool>::Read(bool& out, const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("true or false");
    out = j.get<bool>();
}

void Codec<int>::Read(int& out, const Json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) ctx.Fail("an integer");
    // Checked while still unsigned: 18446744073709551615 converted to long long would become -1
    // and pass the range test below.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > INT32_MAX) ctx.Fail("an integer that fits 32 bits");
    const auto v = j.get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) ctx.Fail("an integer that fits 32 bits");
    out = static_cast<int>(v);
}

void Codec<float>::Read(float& out, const Json& j, LoadContext& ctx) {
    out = ReadFloat(j, ctx, "a number");
}

void Codec<double>::Read(double& out, const Json& j, LoadContext& ctx) {
    if (!j.is_number() || !std::isfinite(j.get<double>())) ctx.Fail("a number");
    out = j.get<double>();
}

void Codec<std::string>::Read(std::string& out, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("a string");
    out = j.get<std::string>();
}

namespace {
// out must point to N consecutive floats, such as a vector's x. The length has to match exactly,
// and the scope makes an error name the offending element.
template <int N>
void ReadFloats(float* out, const Json& j, LoadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != N) ctx.Fail(what);
    for (int i = 0; i < N; ++i) {
        LoadContext::PathScope s(ctx, static_cast<std::size_t>(i));
        out[i] = ReadFloat(j[i], ctx, what);
    }
}
}  // namespace

void Codec<Vector2>::Read(Vector2& out, const Json& j, LoadContext& ctx) { ReadFloats<2>(&out.x, j, ctx, "an array of 2 numbers"); }
Json Codec<Vector2>::Write(const Vector2& v) { return Json::array({v.x, v.y}); }
void Codec<Vector3>::Read(Vector3& out, const Json& j, LoadContext& ctx) { ReadFloats<3>(&out.x, j, ctx, "an array of 3 numbers"); }
Json Codec<Vector3>::Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
void Codec<Vector4>::Read(Vector4& out, const Json& j, LoadContext& ctx) { ReadFloats<4>(&out.x, j, ctx, "an array of 4 numbers"); }
Json Codec<Vector4>::Write(const Vector4& v) { return Json::array({v.x, v.y, v.z, v.w}); }

// Rotations are stored as Euler angles in degrees. Writing gives an equivalent set in [0, 360), so
// [-30, 0, 0] comes back as about [330, 0, 0].
void Codec<Quaternion>::Read(Quaternion& out, const Json& j, LoadContext& ctx) {
    Vector3 e;
    ReadFloats<3>(&e.x, j, ctx, "Euler angles in degrees [x, y, z]");
    out = math::Euler(e);
}
Json Codec<Quaternion>::Write(const Quaternion& q) { return Codec<Vector3>::Write(math::EulerAngles(q)); }

void Codec<Color>::Read(Color& out, const Json& j, LoadContext& ctx) {
    constexpr const char* what = "a colour: [r, g, b], [r, g, b, a] in 0..1, or \"#RRGGBB\" / \"#RRGGBBAA\"";
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Checking the length and every digit first means stoi below cannot throw or stop halfway
        // through a pair.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            !std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            ctx.Fail(what);
        // Pair i starts at character 1 + 2i: in "#FF8000", byte(1) reads "80", which is 128 / 255,
        // about 0.502.
        auto byte = [&](int i) { return static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f; };
        out = Color(byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.0f);
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.Fail(what);
    // Alpha stays 1 when only three numbers are given.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        c[i] = ReadFloat(j[i], ctx, what);
    }
    out = Color(c[0], c[1], c[2], c[3]);
}
Json Codec<Color>::Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

}  // namespace engine
