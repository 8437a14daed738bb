#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "game/modules/Localization/LanguageFile.h"
#include "game/modules/Localization/LanguageHelper.h"

namespace OstraModules::Localization {

/// One language the game ships and the file of its texts.
struct LocalizedLanguage {
    SystemLanguage language = SystemLanguage::English;
    std::shared_ptr<LanguageFile> xmlFile;  ///< "@lang/de"

    std::string languageCode() const { return LanguageHelper::Get2LetterISOCodeFromLanguage(language, true); }
};

/// The languages the game ships and the one it falls back to ("data/LocalizationSettings").
struct LocalizationSettings : engine::DataAsset {
    SystemLanguage defaultLanguage = SystemLanguage::English;
    std::vector<LocalizedLanguage> languages;

    std::string defaultLanguageCode() const { return LanguageHelper::Get2LetterISOCodeFromLanguage(defaultLanguage, true); }
};

}  // namespace OstraModules::Localization
