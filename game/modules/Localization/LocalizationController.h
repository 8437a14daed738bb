#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/modules/Localization/LanguageFile.h"
#include "game/modules/Localization/LocalizationSettings.h"

namespace OstraModules::Localization {

/// Texts by key in the player's language, falling back to the default language's file.
/// Created once at start-up; keeps its language for the whole run.
class LocalizationController : public engine::Component {
public:
    static inline engine::Ref<LocalizationController> Instance;
    static constexpr const char* kSettings = "data/LocalizationSettings";
    /// A code asked for on the command line; it wins over the desktop's language when supported.
    static inline std::string requestedLanguage;

    std::map<std::string, std::shared_ptr<LanguageFile>> supportedLanguages;  ///< lower-case code -> file
    std::string defaultLanguageCode = "en";
    std::string CurrentLanguageCode;

    bool WantsFrameHooks() const override { return false; }

    /// Makes the "LocalizationController" object and initialises it.
    static LocalizationController* Create();
    /// The settings' languages, the system (or requested) language when supported, else the default.
    void Initialize();
    /// Loads "data/LocalizationSettings"; without it only "en" with no files.
    void LoadSettings();
    /// Takes the languages of a settings record: the first entry of a code wins, and a file that
    /// does not parse counts as missing (one log line each).
    void LoadSettings(const LocalizationSettings& settings);

    /// The code Initialize picks: the requested (or the desktop's) language when supported, else the default.
    std::string ChooseLanguage() const;
    void SetLanguage(const std::string& languageId);
    bool IsLanguageSupported(const std::string& languageId) const;
    /// The text's inner XML (mark-up kept, entities decoded), or "" when no language has it.
    std::string GetText(const std::string& textId) const;
    /// The inner text of each child node of the text's element, in order.
    std::vector<std::string> GetTextArray(const std::string& textId) const;
    /// The element in the current language's file, else in the default language's.
    pugi::xml_node GetTextNode(const std::string& textId) const;
    static pugi::xml_node GetXmlNode(const std::string& textId, const LanguageFile* textAsset);
    const LanguageFile* GetCurrentLanguage() const;
    const LanguageFile* GetDefaultLanguage() const;

    /// The text of a key through the running controller, or `fallback` when there is none or
    /// the key has no text: for texts the game writes from code.
    static std::string TextOr(const std::string& textId, const std::string& fallback);
    /// The text of a key as the controller gives it, also before it is created (the boot screen
    /// shows before the services start): the same settings and the same choice of language.
    static std::string TextBeforeStart(const std::string& textId);
    /// TextOr with "{0}"-style placeholders filled; a text with a bad placeholder is shown as
    /// written, with one log line.
    static std::string FormatText(const std::string& textId, const std::string& fallback, const std::vector<std::string>& args);
    /// The codes "data/LocalizationSettings" lists that load, in its order (for the command line).
    static std::vector<std::string> ShippedLanguageCodes();

private:
    static std::string WantedLanguage();
    const LanguageFile* FileOf(const std::string& code) const;
};

}  // namespace OstraModules::Localization
