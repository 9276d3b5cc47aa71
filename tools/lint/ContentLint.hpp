#pragma once
// The content lint: loads every document the catalog indexes and reports, with document and
// name, what would fail at run time: unparsable documents, unknown addresses (sprites, clips,
// layouts), data assets that do not load, and gaps in the slime colour and name tables.
#include <string>
#include <vector>

#include "engine/content/Catalog.hpp"

namespace slime::lint {

struct LintProblem {
    std::string document;  // file name of the document
    std::string name;      // the address, field or entry concerned
    std::string message;
};

// Lets the catalog index baked atlases by their sprite names (index only: nothing in the engine
// loads atlases yet; when the renderer registers its kind, use that instead).
void RegisterAtlasIndex(puddle::Catalog& catalog);

// Checks every indexed document. With an Engine alive, scenes are loaded and layouts built as the
// game does it; sounds are decoded through their registered kinds.
std::vector<LintProblem> LintCatalog(puddle::Catalog& catalog);

std::string FormatProblem(const LintProblem& problem);

}  // namespace slime::lint
