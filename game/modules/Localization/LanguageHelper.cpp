/*
 * Maps between system languages, two-letter codes and locale names. The system path reads an
 * environment variable, cuts the language part out of the locale, finds its SystemLanguage and
 * then indexes kCodes with it. The two tables serve opposite directions and need not agree:
 * "he_IL" is read as Hebrew but comes out as "IW". The functions keep no state, and the
 * environment is read again on each call.
 */
#include "game/modules/Localization/LanguageHelper.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "engine/core/Reflect.h"

namespace OstraModules::Localization {

namespace {

using L = SystemLanguage;

// Indexed by SystemLanguage, as the platform stores them (Hebrew is "IW", Indonesian "IN").
constexpr std::array<const char*, static_cast<std::size_t>(L::Unknown)> kCodes = {
    "AF", "AR", "EU", "BY", "BG", "CA", "ZH", "CS", "DA", "NL", "EN", "ET", "FO", "FI",
    "FR", "DE", "EL", "IW", "HU", "IS", "IN", "IT", "JA", "KO", "LV", "LT", "NO", "PL",
    "PT", "RO", "RU", "SH", "SK", "SL", "ES", "SV", "TH", "TR", "UK", "VI", "ZH", "ZH"};

// A locale's language part (ISO 639-1, and the older codes some systems still give) to a language.
const std::pair<const char*, L> kLocaleLanguages[] = {
    {"af", L::Afrikaans}, {"ar", L::Arabic}, {"eu", L::Basque}, {"be", L::Belarusian}, {"bg", L::Bulgarian},
    {"ca", L::Catalan}, {"zh", L::Chinese}, {"cs", L::Czech}, {"da", L::Danish}, {"nl", L::Dutch},
    {"en", L::English}, {"et", L::Estonian}, {"fo", L::Faroese}, {"fi", L::Finnish}, {"fr", L::French},
    {"de", L::German}, {"el", L::Greek}, {"he", L::Hebrew}, {"iw", L::Hebrew}, {"hu", L::Hungarian},
    {"is", L::Icelandic}, {"id", L::Indonesian}, {"in", L::Indonesian}, {"it", L::Italian}, {"ja", L::Japanese},
    {"ko", L::Korean}, {"lv", L::Latvian}, {"lt", L::Lithuanian}, {"no", L::Norwegian}, {"nb", L::Norwegian},
    {"nn", L::Norwegian}, {"pl", L::Polish}, {"pt", L::Portuguese}, {"ro", L::Romanian}, {"ru", L::Russian},
    {"sh", L::SerboCroatian}, {"hr", L::SerboCroatian}, {"sr", L::SerboCroatian}, {"sk", L::Slovak},
    {"sl", L::Slovenian}, {"es", L::Spanish}, {"sv", L::Swedish}, {"th", L::Thai}, {"tr", L::Turkish},
    {"uk", L::Ukrainian}, {"vi", L::Vietnamese}};

// Changes ASCII letters only, so the result does not depend on the C locale and the bytes of UTF-8
// characters stay as they are.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

std::string LanguageHelper::Get2LetterISOCodeFromLanguage(SystemLanguage language, bool asLowercase) {
    const auto i = static_cast<std::size_t>(language);
    // Unknown equals the table's size, so it fails the range test and gives "EN", as does a value
    // cast from outside the enum. The three Chinese values share "ZH", so the code alone cannot
    // tell simplified from traditional.
    const std::string code = i < kCodes.size() ? kCodes[i] : "EN";
    return asLowercase ? Lower(code) : code;
}

std::string LanguageHelper::Get2LetterISOCodeFromSystemLanguage(bool asLowercase) {
    // With none of the variables set the language is Unknown, which gives "EN" or "en".
    return Get2LetterISOCodeFromLanguage(SystemLanguageFromEnvironment(), asLowercase);
}

std::string LanguageHelper::MakePossessive(const std::string& name, const std::string& languageCode) {
    // Upper-casing a copy lets "zh" and "ZH" both match below.
    std::string upper = languageCode;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (upper == "ZH") return name + "\xE7\x9A\x84";  // 的
    // The empty test protects back(), which is undefined on an empty string; an empty name gives
    // "'s". Only a lower-case s counts: "Jonas" gives "Jonas'", but "JONAS" gives "JONAS's".
    return name + (!name.empty() && name.back() == 's' ? "'" : "'s");
}

SystemLanguage LanguageHelper::SystemLanguageFromEnvironment() {
    // The first variable with a value decides, even when its locale is not recognised: LC_ALL=eo
    // with LANG=de_DE gives Unknown, not German.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(variable); v && *v) return SystemLanguageFromLocale(v);
    return L::Unknown;
}

SystemLanguage LanguageHelper::SystemLanguageFromLocale(const std::string& locale) {
    // language[_territory][.codeset][@modifier]
    const std::string lower = Lower(locale);
    // "pt_BR.UTF-8@euro" is cut to "pt". Without a separator find_first_of returns npos, and
    // substr then takes the whole name.
    const std::string language = lower.substr(0, lower.find_first_of("_.@-"));
    // The cut has already removed a codeset, so "C.UTF-8" is English too.
    if (language == "c" || language == "posix") return L::English;
    if (language == "zh") {
        // The rest keeps its separator, and rfind with position 0 is a prefix test: "zh_TW.UTF-8"
        // leaves "_tw.utf-8", which matches "_tw". A plain "zh" matches none of these and falls
        // through to the table, giving Chinese.
        const std::string rest = lower.substr(language.size());
        if (rest.rfind("_tw", 0) == 0 || rest.rfind("_hk", 0) == 0 || rest.rfind("-hant", 0) == 0) return L::ChineseTraditional;
        if (rest.rfind("_cn", 0) == 0 || rest.rfind("_sg", 0) == 0 || rest.rfind("-hans", 0) == 0) return L::ChineseSimplified;
    }
    // The whole language part must match. Several codes may lead to one language: "nb_NO" and
    // "nn_NO" both give Norwegian.
    for (const auto& [code, value] : kLocaleLanguages)
        if (language == code) return value;
    return L::Unknown;
}

}  // namespace OstraModules::Localization

using OstraModules::Localization::SystemLanguage;
// A value added to SystemLanguage needs a label here and a code at the same position in kCodes.
// That array takes its size from Unknown, so a list left too short ends in null pointers, which
// must not be turned into a std::string.
ENGINE_ENUM(SystemLanguage,
            {{SystemLanguage::Afrikaans, "Afrikaans"}, {SystemLanguage::Arabic, "Arabic"}, {SystemLanguage::Basque, "Basque"},
             {SystemLanguage::Belarusian, "Belarusian"}, {SystemLanguage::Bulgarian, "Bulgarian"},
             {SystemLanguage::Catalan, "Catalan"}, {SystemLanguage::Chinese, "Chinese"}, {SystemLanguage::Czech, "Czech"},
             {SystemLanguage::Danish, "Danish"}, {SystemLanguage::Dutch, "Dutch"}, {SystemLanguage::English, "English"},
             {SystemLanguage::Estonian, "Estonian"}, {SystemLanguage::Faroese, "Faroese"}, {SystemLanguage::Finnish, "Finnish"},
             {SystemLanguage::French, "French"}, {SystemLanguage::German, "German"}, {SystemLanguage::Greek, "Greek"},
             {SystemLanguage::Hebrew, "Hebrew"}, {SystemLanguage::Hungarian, "Hungarian"},
             {SystemLanguage::Icelandic, "Icelandic"}, {SystemLanguage::Indonesian, "Indonesian"},
             {SystemLanguage::Italian, "Italian"}, {SystemLanguage::Japanese, "Japanese"}, {SystemLanguage::Korean, "Korean"},
             {SystemLanguage::Latvian, "Latvian"}, {SystemLanguage::Lithuanian, "Lithuanian"},
             {SystemLanguage::Norwegian, "Norwegian"}, {SystemLanguage::Polish, "Polish"},
             {SystemLanguage::Portuguese, "Portuguese"}, {SystemLanguage::Romanian, "Romanian"},
             {SystemLanguage::Russian, "Russian"}, {SystemLanguage::SerboCroatian, "SerboCroatian"},
             {SystemLanguage::Slovak, "Slovak"}, {SystemLanguage::Slovenian, "Slovenian"}, {SystemLanguage::Spanish, "Spanish"},
             {SystemLanguage::Swedish, "Swedish"}, {SystemLanguage::Thai, "Thai"}, {SystemLanguage::Turkish, "Turkish"},
             {SystemLanguage::Ukrainian, "Ukrainian"}, {SystemLanguage::Vietnamese, "Vietnamese"},
             {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
             {SystemLanguage::ChineseTraditional, "ChineseTraditional"}, {SystemLanguage::Unknown, "Unknown"}});
