#include "engine/assets/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_set>

namespace engine {

namespace fs = std::filesystem;

namespace {
fs::path& RootPath() {
    static fs::path root = "assets";
    return root;
}

/// Builds the document from the parser's events and keeps the path being read, so that an error
/// the parser finds (a number no double holds, such as 1e400) names where it is. Nesting is
/// capped: the loaders walk documents recursively.
class JsonReader {
public:
    static constexpr std::size_t kMaxDepth = 128;
    using string_t = Json::string_t;

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool v) { return Add(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Add(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(Json(v)); }
    bool number_float(Json::number_float_t v, const string_t&) { return Add(Json(v)); }
    bool string(string_t& v) { return Add(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return Add(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(string_t& k) {
        Level& top = open_.back();
        top.key = std::move(k);
        if (top.node->contains(top.key)) {
            duplicateKey = top.key;
            return false;
        }
        return true;
    }
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) {
        errorByte = byte ? byte - 1 : 0;
        error = e.what();
        return false;
    }

    /// Where the reader is: a JSON pointer to the value being read.
    std::string Pointer() const {
        std::string p;
        for (const Level& l : open_) {
            if (l.node->is_array()) {
                // The open element, or the one about to be read.
                p += '/' + std::to_string(l.childOpen ? l.node->size() - 1 : l.node->size());
                continue;
            }
            if (l.key.empty() && l.node->empty()) break;  // no member read yet: the object itself
            p += "/" + LoadContext::PointerSegment(l.key);
        }
        return p.empty() ? "/" : p;
    }
    Json TakeRoot() { return std::move(root_); }

    bool tooDeep = false;
    std::string duplicateKey, error;
    std::size_t errorByte = 0;

private:
    struct Level {
        Json* node;
        std::string key;         ///< objects: the member being read
        bool childOpen = false;  ///< the member or element being read is a container still open
    };
    Json* Place(Json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json* parent = open_.back().node;
        if (parent->is_array()) {
            parent->push_back(std::move(v));
            return &parent->back();
        }
        Json& slot = (*parent)[open_.back().key];
        slot = std::move(v);
        return &slot;
    }
    bool Add(Json&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Json&& container) {
        if (open_.size() >= kMaxDepth) {
            tooDeep = true;
            return false;
        }
        Json* placed = Place(std::move(container));
        if (!open_.empty()) open_.back().childOpen = true;
        open_.push_back(Level{placed, {}, false});
        return true;
    }
    bool Close() {
        open_.pop_back();
        if (!open_.empty()) open_.back().childOpen = false;
        return true;
    }

    Json root_;
    std::vector<Level> open_;
};
}  // namespace

namespace {
/// What IsInsideRoot learnt about the current root. A file found inside stays so for the run
/// (the game never writes its assets folder), and every copy of a template asks again for each
/// reference it holds: thousands a race, each a file system call per folder of the path.
struct RootChecks {
    fs::path resolvedFor, resolvedRoot;
    std::unordered_set<std::string> inside;
};
RootChecks& RootCheck() {
    static RootChecks checks;
    return checks;
}
}  // namespace

fs::path Assets::FindRoot(const std::string& flagValue, const std::string& programPath) {
    if (!flagValue.empty()) return fs::path(flagValue);
    if (const char* env = std::getenv("KITRACE_ASSETS"); env && *env) return fs::path(env);
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec && !programPath.empty()) exe = fs::absolute(programPath, ec);
    if (!exe.empty()) {
        const fs::path dir = exe.parent_path();
        for (const fs::path& candidate : {dir / "assets", dir.parent_path() / "assets", dir.parent_path().parent_path() / "assets",
                                          dir.parent_path() / "share" / "kitrace" / "assets"})
            if (fs::is_regular_file(candidate / "project.json", ec)) return candidate;
    }
    return fs::path("assets");
}

void Assets::SetRoot(const fs::path& root) {
    RootPath() = root;
    RootCheck() = {};
    ClearCache();
}

const fs::path& Assets::Root() { return RootPath(); }

bool Assets::IsInsideRoot(const std::string& relativeFile) {
    if (relativeFile.empty() || relativeFile.find('\0') != std::string::npos) return false;
    const fs::path rel(relativeFile);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return false;
    for (const fs::path& part : rel)
        if (part == "..") return false;
    // Links may point anywhere: what counts is where the file really is.
    std::error_code ec;
    // The root's own links are resolved once per root: every asset loaded asks, and each
    // resolution is a file system call per folder of the path.
    fs::path& resolvedFor = RootCheck().resolvedFor;
    fs::path& resolvedRoot = RootCheck().resolvedRoot;
    std::unordered_set<std::string>& inside = RootCheck().inside;
    if (resolvedRoot.empty() || resolvedFor != RootPath()) {
        const fs::path resolved = fs::weakly_canonical(RootPath(), ec);
        if (ec) return false;
        resolvedFor = RootPath();
        resolvedRoot = resolved;
        inside.clear();
    }
    if (inside.contains(relativeFile)) return true;
    const fs::path& root = resolvedRoot;
    const fs::path full = fs::weakly_canonical(RootPath() / rel, ec);
    if (ec) return false;
    auto r = root.begin(), f = full.begin();
    for (; r != root.end() && !r->empty(); ++r, ++f)
        if (f == full.end() || *r != *f) return false;
    inside.insert(relativeFile);
    return true;
}

fs::path Assets::PathOf(const std::string& relativeFile) {
    if (!IsInsideRoot(relativeFile))
        throw AssetError(relativeFile, "", "a file inside the assets folder " + RootPath().string() +
                                               " (no absolute path, no \"..\", no link out of it)");
    return RootPath() / relativeFile;
}

bool Assets::Exists(const std::string& relativeFile) {
    std::error_code ec;
    return IsInsideRoot(relativeFile) && fs::is_regular_file(RootPath() / relativeFile, ec);
}

std::string Assets::ReadText(const std::string& relativeFile) {
    std::ifstream in(PathOf(relativeFile), std::ios::binary);
    if (!in) throw AssetError(relativeFile, "", "a readable file under " + RootPath().string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Json Assets::LoadJson(const std::string& relativeFile) { return ParseJson(ReadText(relativeFile), relativeFile); }

Json Assets::ParseJson(const std::string& text, const std::string& file) {
    JsonReader reader;
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &reader);
    } catch (const Json::exception& e) {
        // The reader says no through its return values; anything thrown is still this file's error.
        throw AssetError(file, reader.Pointer(), "valid JSON (" + std::string(e.what()) + ")");
    }
    if (ok) return reader.TakeRoot();
    if (reader.tooDeep) throw AssetError(file, reader.Pointer(), "nesting at most " + std::to_string(JsonReader::kMaxDepth) + " deep");
    if (!reader.duplicateKey.empty())
        throw AssetError(file, reader.Pointer(), "each member once (\"" + reader.duplicateKey + "\" is given twice)");
    // Turn the byte offset into a line and column people can find, next to the path inside.
    const std::size_t at = std::min(reader.errorByte, text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
    const auto lastBreak = text.rfind('\n', at ? at - 1 : 0);
    const std::size_t column = lastBreak == std::string::npos ? at : at - lastBreak - 1;
    throw AssetError(file, reader.Pointer() + " (line " + std::to_string(line) + " column " + std::to_string(column) + ")",
                     "valid JSON (" + reader.error + ")");
}

std::vector<std::string> Assets::List(const std::string& relativeDir, const std::string& extension) {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path dir = RootPath() / relativeDir;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == extension)
            out.push_back(fs::relative(e.path(), RootPath()).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

std::shared_ptr<void> Assets::LoadRecord(const TypeInfo& type, const std::string& name) {
    if (!type.createData) throw AssetError(name, "", "a data asset type (" + type.name + " is not one)");
    const std::string file = name + ".json";
    const Json j = LoadJson(file);
    LoadContext ctx(file);
    if (!j.is_object()) ctx.Fail("an object with \"type\": \"" + type.name + "\" and its fields");
    // The type is required: it is what tells a level from a material or a template.
    if (!j.contains("type")) ctx.Fail("a " + type.name + " data asset (an object with \"type\": \"" + type.name + "\")");
    {
        LoadContext::PathScope s(ctx, "type");
        if (!j["type"].is_string() || j["type"].get<std::string>() != type.name) ctx.Fail("\"" + type.name + "\"");
    }
    std::shared_ptr<void> data = type.createData();
    type.ReadObject(data.get(), j, ctx, {"type"});
    ctx.RunDeferred();
    return data;
}

std::map<std::type_index, Assets::AnyLoader>& Assets::Loaders() {
    static std::map<std::type_index, AnyLoader> loaders;
    return loaders;
}

std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Assets::Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    return cache;
}

void Assets::ClearCache() {
    Cache().clear();
    RootCheck().inside.clear();  // whoever clears the cache may have changed the files
}

}  // namespace engine
