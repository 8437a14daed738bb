#pragma once
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "engine/assets/Assets.h"

namespace OstraModules::Localization {

/// One language's texts: an XML file "lang/<code>.xml" whose root "resources" holds one
/// element per text key. Parsed once when loaded; a file that does not parse keeps its error
/// and counts as missing.
struct LanguageFile : engine::DataAsset {
    std::string text;          ///< the file as read
    pugi::xml_document document;
    bool parsed = false;       ///< the XML is well formed and its root is "resources"
    std::string error;         ///< why not, naming the file and where

    /// Parses XML text; `file` names it in the error.
    static std::shared_ptr<LanguageFile> FromText(const std::string& xml, const std::string& file);
};

}  // namespace OstraModules::Localization
