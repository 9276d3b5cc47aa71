// content-lint: checks every document of the content folders (sources and baked output) and
// prints each problem as "document: name: message". Exit status 1 when there is any.
#include <iostream>
#include <string>
#include <vector>

#include "app/GameTypes.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "tools/lint/ContentLint.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> roots;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            roots.push_back(argv[++i]);
        } else {
            std::cerr << "usage: content-lint [--root DIR]...\n";
            return 2;
        }
    }
    if (roots.empty()) roots = {SLIME_CONTENT_SOURCE_DIR, SLIME_CONTENT_BAKED_DIR};
    try {
        // Exactly the types and content kinds the game itself registers.
        slime::RegisterGameTypes();
        puddle::Engine engine;
        puddle::Catalog catalog;
        slime::RegisterGameCatalogKinds(catalog);
        for (const auto& r : roots) catalog.AddRoot(r);
        const auto problems = slime::lint::LintCatalog(catalog);
        for (const auto& p : problems) std::cout << slime::lint::FormatProblem(p) << "\n";
        std::cout << "content-lint: " << catalog.Entries().size() << " addresses checked, " << problems.size()
                  << " problem(s)\n";
        return problems.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "content-lint: " << e.what() << "\n";
        return 1;
    }
}
