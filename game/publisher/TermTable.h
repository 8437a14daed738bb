#pragma once
#include <string>
#include <vector>

#include "engine/assets/Assets.h"

namespace kitrace {

/// One translated term of the kit's texts.
struct TermEntry {
    std::string term;  ///< "AD/NONET"
    std::string text;  ///< what the player reads
};

/// The kit's few texts in the player's language ("data/TermTable"), read by LocalizedTerms.
struct TermTable : engine::DataAsset {
    std::string language;  ///< the language of the texts, "English"
    std::vector<TermEntry> terms;
};

/// Term-based translation of the kit's texts: a term's text from the table of the kit's
/// language ("data/TermTable_de"), else from the English "data/TermTable", else the term itself
/// (logged once per term).
class LocalizedTerms {
public:
    static constexpr const char* kTable = "data/TermTable";
    /// The kit's language, a lower-case two-letter code; the game hands it its own at start-up.
    static inline std::string language = "en";
    static std::string Translate(const std::string& term);
    /// The table of a language ("en" is the English table itself); none when it does not ship.
    static std::string TableOf(const std::string& languageCode);
};

}  // namespace kitrace
