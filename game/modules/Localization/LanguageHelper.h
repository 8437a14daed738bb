#pragma once
#include <string>

namespace OstraModules::Localization {

/// The device languages the game can be told, in the platform's order; Unknown is any other.
enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English, Estonian,
    Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean,
    Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish,
    Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown
};

/// System languages to two-letter codes, and the desktop's locale to a system language.
class LanguageHelper {
public:
    /// The code of a language ("DE"), "EN" for any language without one; lower case on request.
    static std::string Get2LetterISOCodeFromLanguage(SystemLanguage language, bool asLowercase);
    /// The same for the system language (see SystemLanguageFromLocale).
    static std::string Get2LetterISOCodeFromSystemLanguage(bool asLowercase);
    /// name + "的" for Chinese, else name + "'" after a final "s" and name + "'s" otherwise.
    static std::string MakePossessive(const std::string& name, const std::string& languageCode);

    /// The desktop's language: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
    /// empty, as POSIX orders them ("de_DE.UTF-8" is German; "C" and "POSIX" are English).
    static SystemLanguage SystemLanguageFromEnvironment();
    /// A locale name ("pt_BR.UTF-8@euro", "fr", "zh_TW") to its language; Unknown when not listed.
    static SystemLanguage SystemLanguageFromLocale(const std::string& locale);
};

}  // namespace OstraModules::Localization
