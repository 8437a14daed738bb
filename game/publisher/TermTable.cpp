#include "game/publisher/TermTable.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace kitrace {

ENGINE_RECORD(TermEntry) { b.Field("term", &TermEntry::term).Field("text", &TermEntry::text); }
ENGINE_RECORD(TermTable) { b.Field("language", &TermTable::language).Field("terms", &TermTable::terms); }

std::string LocalizedTerms::Translate(const std::string& term) {
    static std::set<std::string> reported;
    try {
        const auto table = engine::Assets::Load<TermTable>(kTable);
        for (const TermEntry& e : table->terms)
            if (e.term == term) return e.text;
    } catch (const std::exception& e) {
        if (reported.insert("").second) engine::Log::Error("LocalizedTerms: {}", e.what());
        return term;
    }
    if (reported.insert(term).second) engine::Log::Warning("LocalizedTerms: no text for the term \"{}\"", term);
    return term;
}

}  // namespace kitrace
