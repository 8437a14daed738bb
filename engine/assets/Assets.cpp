#include "engine/assets/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {
fs::path& RootPath() {
    static fs::path root = "assets";
    return root;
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
    ClearCache();
}

const fs::path& Assets::Root() { return RootPath(); }

bool Assets::Exists(const std::string& relativeFile) {
    std::error_code ec;
    return fs::is_regular_file(RootPath() / relativeFile, ec);
}

std::string Assets::ReadText(const std::string& relativeFile) {
    std::ifstream in(RootPath() / relativeFile, std::ios::binary);
    if (!in) throw AssetError(relativeFile, "", "a readable file under " + RootPath().string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Json Assets::LoadJson(const std::string& relativeFile) {
    const std::string text = ReadText(relativeFile);
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // Turn the byte offset into a line and column people can find.
        const std::size_t at = std::min(e.byte, text.size());
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
        const auto lastBreak = text.rfind('\n', at ? at - 1 : 0);
        const std::size_t column = lastBreak == std::string::npos ? at : at - lastBreak - 1;
        throw AssetError(relativeFile, "line " + std::to_string(line) + " column " + std::to_string(column),
                         "valid JSON (" + std::string(e.what()) + ")");
    }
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
    if (j.contains("type")) {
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

void Assets::ClearCache() { Cache().clear(); }

}  // namespace engine
