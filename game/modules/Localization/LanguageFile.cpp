/*
 * Parses language XML and registers the asset loader for it. Bad XML does not throw: the file
 * object comes back with error set and parsed still false.
 */
#include "game/modules/Localization/LanguageFile.h"

#include <fmt/format.h>

namespace OstraModules::Localization {

std::shared_ptr<LanguageFile> LanguageFile::FromText(const std::string& xml, const std::string& file) {
    auto f = std::make_shared<LanguageFile>();
    f->name = file;
    f->text = xml;
    // parse_default drops comments and text nodes made only of white space.
    const pugi::xml_parse_result result = f->document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) f->error = fmt::format("{}: at byte {}: {}", file, result.offset, result.description());
    else if (!f->document.child("resources")) f->error = fmt::format("{}: expected the root element \"resources\"", file);
    else f->parsed = true;
    return f;
}

namespace {
// "@lang/de" in data names lang/de.xml.
const bool kRegistered = [] {
    engine::Assets::RegisterLoader<LanguageFile>([](const std::string& n) {
        auto f = LanguageFile::FromText(engine::Assets::ReadText(n + ".xml"), n + ".xml");
        // FromText used the name with ".xml" for its messages; the asset itself goes by the plain
        // name.
        f->name = n;
        return f;
    });
    return true;
}();
}  // namespace

}  // namespace OstraModules::Localization
