/*
 * Finds a term's text in one or two data tables and falls back to the term itself. Translate gets
 * the current language's table from TableOf and searches it before the English one. A table that
 * fails to load is logged and the search goes on with the next.
 */
#include "game/publisher/TermTable.h"

#include <cctype>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace kitrace {

ENGINE_RECORD(TermEntry) { b.Field("term", &TermEntry::term).Field("text", &TermEntry::text); }
ENGINE_RECORD(TermTable) { b.Field("language", &TermTable::language).Field("terms", &TermTable::terms); }

std::string LocalizedTerms::TableOf(const std::string& languageCode) {
    if (languageCode == "en") return kTable;
    // Codes come from the command line too: only two letters make a table's name.
    if (languageCode.size() != 2 || !std::islower(static_cast<unsigned char>(languageCode[0])) ||
        !std::islower(static_cast<unsigned char>(languageCode[1])))
        return "";
    const std::string name = std::string(kTable) + "_" + languageCode;
    // The file is checked with its .json ending, but the name is returned without it, as Translate
    // passes it to Load.
    return engine::Assets::Exists(name + ".json") ? name : "";
}

std::string LocalizedTerms::Translate(const std::string& term) {
    static std::set<std::string> reported;
    std::vector<std::string> tables;
    // For "en" the language's own table is kTable, which is left out here so that it is not
    // searched twice.
    if (const std::string own = TableOf(language); !own.empty() && own != kTable) tables.push_back(own);
    tables.push_back(kTable);
    for (const std::string& name : tables) {
        try {
            const auto table = engine::Assets::Load<TermTable>(name);
            for (const TermEntry& e : table->terms)
                if (e.term == term) return e.text;
        } catch (const std::exception& e) {
            // The leading newline keeps table names distinct from terms in the shared set.
            if (reported.insert("\n" + name).second) engine::Log::Error("LocalizedTerms: {}", e.what());
        }
    }
    if (reported.insert(term).second) engine::Log::Warning("LocalizedTerms: no text for the term \"{}\"", term);
    return term;
}

}  // namespace kitrace
