#pragma once
// Scores for the music and the jingles, kept as text in content/sound/scores/ (content/sound/README.md).
//
//   tempo 112                 beats per minute
//   loop yes                  yes: a loop whose end joins its start; no: a one-shot with a tail
//   reverb 0.25               wet level of the room (0 = dry)
//   tail 1.5                  seconds kept after the last beat of a one-shot
//   phrase A                  a reusable run of notes, used in tracks as $A
//     C5:1 E5:1/2 G5:1/2 |
//   track melody glock vol 0.5 pan -0.2
//     $A [ C5:1 r:1 ]*2 C4+E4+G4:2@0.8
//
// A note is PITCH:BEATS[@VELOCITY]; PITCH is a note name, chord "C4+E4+G4", "r" for a rest or
// "x" for an unpitched hit. BEATS is a number or a fraction ("1/2"). "|" marks bars for the
// reader; "#" at the start of a word begins a comment. In a loop every track must last the
// same number of beats.
#include <string>
#include <vector>

#include "tools/bake/sound/AudioClip.hpp"

namespace slime::bake {

struct ScoreNote {
    double beat = 0.0;                // start
    double beats = 1.0;               // length
    std::vector<double> frequencies;  // empty for a rest; {0} for an unpitched hit
    float velocity = 1.0f;
};

struct ScoreTrack {
    std::string name;
    std::string instrument;
    float volume = 0.5f;
    float pan = 0.0f;  // -1 left .. 1 right
    std::vector<ScoreNote> notes;
    double lengthBeats = 0.0;
};

struct Score {
    double tempo = 120.0;
    bool loop = false;
    double reverb = 0.2;
    double tail = 1.5;
    std::vector<ScoreTrack> tracks;
    double LengthBeats() const;
};

// Throws BakeError naming `origin` and the line for anything it cannot read.
Score ParseScore(const std::string& text, const std::string& origin);

// Renders stereo at kSampleRate. A loop is exactly round(beats * 60 / tempo * kSampleRate) frames long and
// wraps every tail (notes and room) around to its start, so it joins without a seam.
AudioClip RenderScore(const Score& score);

// Frames of a loop of the score.
size_t LoopFrames(const Score& score);

}  // namespace slime::bake
