// Authored JSON as the game loads it: the input is written as one template and one data asset
// into a copy of the real assets folder, then loaded in full, references included ("#path" inside
// the copy, "@path" to the real materials, data and templates, or to the input itself). Bad data
// may only ever end in an AssetError naming the file; anything else escaping is a crash.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Template.h"
#include "fuzz/FuzzInput.h"

namespace {

namespace fs = std::filesystem;

struct Workspace {
    fs::path root;
    std::unique_ptr<engine::Engine> engine;
    bool flip = false;

    Workspace() {
        // One folder per process under a shared one; a crashed run cannot clean up after itself,
        // so the folders of processes that are gone are cleared here.
        const fs::path base = fs::temp_directory_path() / "kitrace-fuzz";
        std::error_code ec;
        fs::create_directories(base, ec);
        for (const auto& e : fs::directory_iterator(base, ec)) {
            const std::string name = e.path().filename().string();
            const long pid = std::strtol(name.c_str(), nullptr, 10);
            if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
        }
        const fs::path mine = base / std::to_string(getpid());
        fs::remove_all(mine, ec);
        root = mine / "assets";
        fs::create_directories(mine, ec);
        fs::copy(KITRACE_SOURCE_DIR "/assets", root, fs::copy_options::recursive, ec);
        if (ec) kitrace::fuzz::Broken("a copy of the assets in the temp folder");
        engine::Assets::SetRoot(root);
        engine::ProjectSettings::Load();
        engine = std::make_unique<engine::Engine>();
    }
    ~Workspace() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(root.parent_path(), ec);
    }
    /// The same folder under another spelling each time: the template cache follows the root, so
    /// every input starts with nothing cached and replays the same way on its own.
    void FreshCaches() {
        flip = !flip;
        engine::Assets::SetRoot(flip ? root / "." : root);
    }
};

void Write(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Workspace space;
    const std::string text = kitrace::fuzz::Text(data, size);
    Write(space.root / "templates" / "Fuzzed.json", text);
    Write(space.root / "data" / "Fuzzed.json", text);
    space.FreshCaches();
    try {
        engine::ValidateTemplate(*engine::Template::Load("templates/Fuzzed"));
    } catch (const engine::AssetError&) {
    }
    try {
        const engine::Json j = engine::Assets::LoadJson("data/Fuzzed.json");
        if (j.is_object() && j.contains("type") && j["type"].is_string())
            if (const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(j["type"].get<std::string>()))
                engine::Assets::LoadRecord(*type, "data/Fuzzed");
    } catch (const engine::AssetError&) {
    }
    space.engine->Step();  // the checked copy goes
    return 0;
}
