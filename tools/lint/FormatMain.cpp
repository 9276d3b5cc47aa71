// content-format: keeps content JSON documents in the one style (tools/lint/JsonStyle.hpp).
//
//   content-format --check content/          # lists the documents not in the style; status 1 if any
//   content-format --write content/top/X.json  # rewrites the given documents (and folders) in the style
#include <iostream>
#include <string>
#include <vector>

#include "tools/lint/JsonStyle.hpp"

int main(int argc, char** argv) {
    bool write = false;
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--write") {
            write = true;
        } else if (arg == "--check") {
            write = false;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "usage: content-format [--check|--write] FILE-OR-FOLDER...\n";
            return 2;
        } else {
            paths.emplace_back(arg);
        }
    }
    if (paths.empty()) {
        std::cerr << "usage: content-format [--check|--write] FILE-OR-FOLDER...\n";
        return 2;
    }
    for (const auto& path : paths) {
        if (!std::filesystem::exists(path)) {
            std::cerr << "content-format: " << path.string() << " does not exist\n";
            return 2;
        }
    }
    try {
        std::vector<slime::lint::StyleProblem> problems;
        if (write) {
            for (const auto& file : slime::lint::ApplyJsonStyle(paths, problems))
                std::cout << "formatted " << file.string() << "\n";
        } else {
            problems = slime::lint::CheckJsonStyle(paths);
        }
        for (const auto& p : problems) std::cout << p.file.string() << ": " << p.message << "\n";
        return problems.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "content-format: " << e.what() << "\n";
        return 1;
    }
}
