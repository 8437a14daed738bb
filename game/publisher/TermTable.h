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

/// Term-based translation of the kit's texts: a term's text from "data/TermTable", or the
/// term itself when the table lacks it (logged once per term).
class LocalizedTerms {
public:
    static constexpr const char* kTable = "data/TermTable";
    static std::string Translate(const std::string& term);
};

}  // namespace kitrace
