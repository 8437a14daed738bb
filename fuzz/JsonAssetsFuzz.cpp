// Authored JSON as the game loads it: the input is written as one template and one data asset
// into a copy of the real assets folder, then loaded in full, references included ("#path" inside
// the copy, "@path" to the real materials, data and templates, or to the input itself). Bad data
// may only ever end in an AssetError naming the file; anything else escaping is a crash.
#include <unistd.h>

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
        std::string pattern = (fs::temp_directory_path() / "kitrace-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) kitrace::fuzz::Broken("a temp folder for the assets copy");
        root = fs::path(pattern) / "assets";
        fs::copy(KITRACE_SOURCE_DIR "/assets", root, fs::copy_options::recursive);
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
