// slime-bake: the build-time content baker. Each subcommand is one step that CMake runs per
// source (or per atlas), so an unchanged source is never baked again.
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tools/bake/Commands.hpp"
#include "tools/bake/common/BakeError.hpp"

namespace {

// Goes to stderr like the error messages below.
void PrintUsage() {
    std::cerr << "usage: slime-bake <command> [options]\n"
                 "  render-svg   --svg FILE --address ADDR --work DIR --manifest FILE\n"
                 "  pack-atlas   --atlas NAME --out DIR --stamp FILE MANIFEST...\n"
                 "  recipe       --recipe FILE --address ADDR --out DIR --stamp FILE\n"
                 "  score        --score FILE --address ADDR --out DIR --stamp FILE\n"
                 "  speak        --list FILE --out DIR --stamp FILE [--jobs N]\n"
                 "  speak-names  --table FILE --out DIR --stamp FILE [--jobs N]\n"
                 "  contact-sheet --sprites DIR --colors FILE --out FILE\n"
                 "  sound-sheet  --audio DIR --out-wav FILE --out-report FILE\n";
}

}  // namespace

// Returns 2 when the command is missing or unknown, 1 when the chosen step throws and 0 when it
// returns normally.
int main(int argc, char** argv) {
    using namespace slime::bake;
    if (argc < 2) {
        PrintUsage();
        return 2;
    }
    // A new command needs an entry here and a line in PrintUsage; nothing ties the two together.
    const std::map<std::string, std::function<void(const Arguments&)>> commands = {
        {"render-svg", RunRenderSvg},
        {"pack-atlas", RunPackAtlas},
        {"recipe", RunRecipe},
        {"score", RunScore},
        {"speak", RunSpeak},
        {"speak-names", RunSpeakNames},
        {"contact-sheet", RunContactSheet},
        {"sound-sheet", RunSoundSheet},
    };
    const auto command = commands.find(argv[1]);
    if (command == commands.end()) {
        std::cerr << "slime-bake: unknown command '" << argv[1] << "'\n";
        PrintUsage();
        return 2;
    }
    try {
        // Skips the program name and the command word. Arguments is built inside the try block, so
        // an option without a value is reported like a failure of the step itself.
        command->second(Arguments(argc - 2, argv + 2));
    } catch (const BakeError& e) {
        // This handler must come first: BakeError derives from std::exception, and the general
        // handler would otherwise report it as unexpected.
        std::cerr << "slime-bake " << argv[1] << ": " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        // Standard library failures end here, such as the filesystem_error thrown when an output
        // directory cannot be created.
        std::cerr << "slime-bake " << argv[1] << ": unexpected error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
