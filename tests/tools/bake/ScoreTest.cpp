/*
 * Checks music scores from text to stereo sound. ParseScore turns the text into tracks of notes
 * placed in beats, and RenderScore mixes these into a clip. The first tests look at the parsed
 * notes and at the messages for faulty scores. The others render a loop, whose ringing must carry
 * over from its end to its start, and a one-shot, which must begin and end in silence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/sound/Mastering.hpp"
#include "tools/bake/sound/Score.hpp"

using namespace slime::bake;

TEST(Score, ParsesPhrasesRepeatsChordsAndVelocities) {
    const Score s = ParseScore(R"(
tempo 120   # two beats a second
loop yes
phrase up
  C4:1/2 E4:1/2 | # bar line and comment
track lead glock vol 0.5 pan -0.5
  $up [ G4:1 ]*2 C4+E4+G4:1@0.5 F#4:1 r:1 Bb3:1/2 x:1/2
)",
                               "t.score");
    ASSERT_EQ(s.tracks.size(), 1u);
    const ScoreTrack& t = s.tracks[0];
    EXPECT_EQ(t.instrument, "glock");
    EXPECT_FLOAT_EQ(t.pan, -0.5f);
    // The phrase gives 1 beat, the repeated G4 2, the chord, F#4 and the rest 1 each, and the last
    // two notes a half each: 7 in all.
    EXPECT_DOUBLE_EQ(t.lengthBeats, 7.0);
    ASSERT_EQ(t.notes.size(), 8u);  // the rest makes no note
    EXPECT_DOUBLE_EQ(t.notes[2].beat, 1.0);
    EXPECT_DOUBLE_EQ(t.notes[3].beat, 2.0);
    // A chord is a single note with several frequencies, so its tones share one beat, length and
    // velocity.
    EXPECT_EQ(t.notes[4].frequencies.size(), 3u);
    EXPECT_FLOAT_EQ(t.notes[4].velocity, 0.5f);
    EXPECT_NEAR(t.notes[5].frequencies[0], 369.99, 0.01);  // F#4, not a comment
    EXPECT_DOUBLE_EQ(t.notes[6].beat, 6.0);                // after the rest
    // An x is a hit without pitch, stored as the single frequency 0.
    EXPECT_EQ(t.notes[7].frequencies, std::vector<double>{0.0});
    // At tempo 120 a beat lasts 0.5 s, so the loop lasts 3.5 s.
    EXPECT_EQ(LoopFrames(s), static_cast<size_t>(7 * 0.5 * kSampleRate));
}

TEST(Score, ReportsMistakesWithTheirLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The phrase that contains itself would expand without end, so it is stopped by a limit on
    // nesting. Tracks of a loop must be equally long, since they all start again at the same seam.
    const Case cases[] = {
        {"loop yes\ntrack a glock\n C4:1\n", "no tempo"},
        {"tempo 100\n", "no track"},
        {"tempo 100\ntrack a kazoo\n C4:1\n", ":2: unknown instrument 'kazoo'"},
        {"tempo 100\ntrack a glock\n C4\n", ":3: note 'C4' needs :BEATS"},
        {"tempo 100\ntrack a glock\n H4:1\n", ":3: not a note name"},
        {"tempo 100\ntrack a glock\n C4:0\n", "length must be positive"},
        {"tempo 100\ntrack a glock\n $nope\n", "unknown phrase '$nope'"},
        {"tempo 100\ntrack a glock\n [ C4:1\n", "'[' without ']*N'"},
        {"tempo 100\ntrack a glock\n [ C4:1 ]*0\n", "repeat count"},
        {"tempo 100\nphrase p\n $p\ntrack a glock\n $p\n", "nest too deeply"},
        {"tempo 100\nC4:1\n", ":2: unexpected"},
        {"tempo 100\nloop yes\ntrack a glock\n C4:1\ntrack b glock\n C4:2\n", "must last as long as the first"},
        {"tempo 100\ntrack a glock\n C4:1@9\n", "velocity out of range"},
    };
    for (const Case& c : cases) {
        try {
            ParseScore(c.text, "bad.score");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const BakeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(Score, ALoopHasItsExactLengthAndWrapsItsTailsAcrossTheSeam) {
    // A bell struck on the last beat rings on past the end: it must continue at the start.
    const Score s = ParseScore("tempo 120\nloop yes\nreverb 0.3\ntrack a handbell\n r:3 A4:1\n", "loop.score");
    const AudioClip clip = RenderScore(s);
    ASSERT_EQ(clip.channels, 2);
    // Four beats at tempo 120 are exactly 2 s. The ringing bell must not lengthen the clip, as
    // that would put a gap in the beat at each turn.
    ASSERT_EQ(clip.Frames(), LoopFrames(s));
    const size_t n = clip.Frames();
    // Energy right after the seam comes from the wrapped tail.
    double start = 0.0;
    // Reads the left channel only. The score opens with three beats of rest, so whatever sounds
    // here has come round from the end.
    for (size_t i = 0; i < 2000; ++i) start += std::fabs(clip.samples[i * 2]);
    EXPECT_GT(start / 2000, 0.01);
    // The step across the seam is no larger than the steps on either side of it.
    const auto step = [&](size_t a, size_t b) {
        return static_cast<double>(std::fabs(clip.samples[a * 2] - clip.samples[b * 2]));
    };
    double around = 0.0;
    // Finds the largest step among 63 on each side of the seam, from frame 0 onwards and from
    // frame n - 1 backwards.
    for (size_t i = 1; i < 64; ++i) around = std::max({around, step(i, i - 1), step(n - i, n - i - 1)});
    // The seam may be up to half as large again as that step; a click would be far beyond it.
    EXPECT_LE(step(0, n - 1), around * 1.5);
    EXPECT_LT(PeakLevel(clip), 1.0f);
}

TEST(Score, AOneShotStartsAndEndsInSilence) {
    const Score s =
        ParseScore("tempo 150\nloop no\ntail 0.5\ntrack a glock\n C5:1 G5:1\ntrack b kick\n x:1 x:1\n", "jingle.score");
    const AudioClip clip = RenderScore(s);
    ASSERT_GT(clip.Frames(), 1000u);
    EXPECT_NEAR(clip.samples.front(), 0.0f, 1e-3);
    EXPECT_NEAR(clip.samples.back(), 0.0f, 1e-3);
    // One-shots are brought to a fixed peak, while the loop above only has to stay below full
    // scale.
    EXPECT_NEAR(PeakLevel(clip), DbToLevel(kJinglePeakDb), 1e-3);
}
