/*
 * Registers the shipped languages, their text files and the fallback language with reflection, so
 * stored settings can be matched to the structs by field name.
 */
#include "game/modules/Localization/LocalizationSettings.h"

#include "engine/core/Reflect.h"

using OstraModules::Localization::LocalizationSettings;
using OstraModules::Localization::LocalizedLanguage;

ENGINE_RECORD(LocalizedLanguage) {
    b.Field("language", &LocalizedLanguage::language).Field("xmlFile", &LocalizedLanguage::xmlFile);
}
ENGINE_RECORD(LocalizationSettings) {
    b.Field("defaultLanguage", &LocalizationSettings::defaultLanguage).Field("languages", &LocalizationSettings::languages);
}
