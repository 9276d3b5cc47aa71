#pragma once
// Speech baked with espeak-ng's Japanese voice: kana, slime names and slime voices. espeak-ng
// runs here at build time only; the game ships the resulting clips, never the synthesizer.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/bake/sound/AudioClip.hpp"

namespace slime::bake {

struct SpeechLine {
    std::string address;  // below audio/
    std::string text;     // what is spoken (kana)
    int pitch = 50;       // espeak-ng pitch 0..99
    int speed = 150;      // words per minute
    double shift = 1.0;   // > 1 raises the voice (and shortens it) by resampling
};

// A list file: one line per clip, "address<TAB>text[<TAB>key=value ...]" with the keys pitch,
// speed and shift; '#' starts a comment. Throws BakeError naming the line.
std::vector<SpeechLine> ParseSpeechList(const std::string& text, const std::string& origin);

// The spoken names of the written name table (a SlimeNameSetData document).
std::vector<SpeechLine> SpeechLinesFromNameTable(const std::string& json, const std::string& origin);

// Speaks one line: mono at the mixer rate, silence trimmed, mastered (MasterVoice), faded edges.
AudioClip Speak(const SpeechLine& line, const std::filesystem::path& scratchDir);

// Speaks every line into <outDir>/<address>.ogg (or .wav, see WriteBakedClip), `jobs` at a time.
void SpeakAll(const std::vector<SpeechLine>& lines, const std::filesystem::path& outDir, int jobs);

}  // namespace slime::bake
