/*
 * Bake commands that turn a recipe, a score, a speech list or a name table into baked clips. Each
 * reads its input as text, passes the path along for error messages, and hands the parsed result
 * to the code that renders and writes it. The stamp is written last, so a command that throws on
 * the way leaves no new stamp.
 */
#include <algorithm>
#include <filesystem>
#include <thread>

#include "tools/bake/Commands.hpp"
#include "tools/bake/common/Address.hpp"
#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/common/Files.hpp"
#include "tools/bake/sound/BakedClip.hpp"
#include "tools/bake/sound/Recipe.hpp"
#include "tools/bake/sound/Score.hpp"
#include "tools/bake/speech/Speech.hpp"

namespace slime::bake {

namespace fs = std::filesystem;

namespace {

int Jobs(const Arguments& args) {
    const std::string value = args.Optional("jobs", "");
    if (!value.empty()) {
        try {
            // Counts outside the range are pulled in: 0 gives 1 job and 500 gives 64.
            return std::clamp(std::stoi(value), 1, 64);
        } catch (const std::logic_error&) {
            // Reached for text that does not start with a number and for a number too large for
            // int, since stoi's two exceptions are both logic_error.
            throw BakeError("--jobs needs a number, got '" + value + "'");
        }
    }
    // hardware_concurrency returns 0 when the count is unknown; the lower bound turns that into
    // one job.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

}  // namespace

void RunRecipe(const Arguments& args) {
    const fs::path recipePath = args.Required("recipe");
    const Recipe recipe = ParseRecipe(ReadTextFile(recipePath), recipePath.string());
    WriteBakedClip(args.Required("out"), args.Required("address"), RenderRecipe(recipe), ClipKind::Other);
    WriteStamp(args.Required("stamp"));
}

void RunScore(const Arguments& args) {
    const fs::path scorePath = args.Required("score");
    const Score score = ParseScore(ReadTextFile(scorePath), scorePath.string());
    const AudioClip clip = RenderScore(score);
    WriteBakedClip(args.Required("out"), args.Required("address"), clip, score.loop ? ClipKind::Music : ClipKind::Other);
    WriteStamp(args.Required("stamp"));
}

void RunSpeak(const Arguments& args) {
    const fs::path list = args.Required("list");
    SpeakAll(ParseSpeechList(ReadTextFile(list), list.string()), args.Required("out"), Jobs(args));
    WriteStamp(args.Required("stamp"));
}

void RunSpeakNames(const Arguments& args) {
    const fs::path table = args.Required("table");
    SpeakAll(SpeechLinesFromNameTable(ReadTextFile(table), table.string()), args.Required("out"), Jobs(args));
    WriteStamp(args.Required("stamp"));
}

}  // namespace slime::bake
