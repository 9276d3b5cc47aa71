// content-lint: checks every document of the content folders (sources and baked output) and
// prints each problem as "document: name: message". Exit status 1 when there is any.
//   --root DIR    a content folder (default: the source and the baked folder)
//   --style DIR   also checks that every JSON document below DIR is in the content style
#include <iostream>
#include <string>
#include <vector>

#include "app/GameTypes.hpp"
#include "engine/content/Catalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Application.hpp"
#include "tools/lint/ContentLint.hpp"
#include "tools/lint/JsonStyle.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> roots;
    std::vector<std::filesystem::path> styled;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            roots.push_back(argv[++i]);
        } else if (arg == "--style" && i + 1 < argc) {
            styled.emplace_back(argv[++i]);
        } else {
            std::cerr << "usage: content-lint [--root DIR]... [--style DIR]...\n";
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
        // Texts are checked against the fonts the content ships, as the game draws them.
        puddle::RegisterContentFonts(std::vector<std::filesystem::path>(roots.begin(), roots.end()));
        const auto problems = slime::lint::LintCatalog(catalog);
        for (const auto& p : problems) std::cout << slime::lint::FormatProblem(p) << "\n";
        std::vector<slime::lint::StyleProblem> styleProblems;
        if (!styled.empty()) styleProblems = slime::lint::CheckJsonStyle(styled);
        for (const auto& p : styleProblems) std::cout << p.file.string() << ": " << p.message << "\n";
        std::cout << "content-lint: " << catalog.Entries().size() << " addresses checked, " << problems.size() << " problem(s)";
        if (!styled.empty()) std::cout << ", " << styleProblems.size() << " document(s) out of style";
        std::cout << "\n";
        return problems.empty() && styleProblems.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "content-lint: " << e.what() << "\n";
        return 1;
    }
}
