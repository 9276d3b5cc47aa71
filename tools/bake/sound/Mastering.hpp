#pragma once
// The levels every baked sound is finished to, kept in one place so that the mix stays balanced
// as sounds are added: effects and voices on top, music about 9 dB below them (measured as the
// RMS of the effects while they sound against the RMS of the music, see tools/mixcheck), and
// room above the sum of music and a few overlapping sounds before the mixer's limiter (which bends
// samples above 0.9) is reached.
#include <string>

#include "tools/bake/sound/AudioClip.hpp"

namespace slime::bake {

// The loudest an effect recipe may ask to be (its `peak`).
constexpr double kEffectPeakLimitDb = -4.5;
// Spoken voices and names, by loudness while they sound (ActiveRmsLevel); speech has high peaks,
// so a limiter keeps them at the effects' ceiling.
constexpr double kVoiceActiveRmsDb = -18.0;
// Jingles (scores that do not loop): they stand in for the music, but carry news like an effect.
constexpr double kJinglePeakDb = -6.0;
// Looping music, by loudness; and never a peak above this.
constexpr double kMusicRmsDb = -27.0;
constexpr double kMusicPeakLimitDb = -9.0;

double DbToLevel(double db);
std::string FormatDb(double db);

// Scales a finished loop to kMusicRmsDb (less if its peak would pass kMusicPeakLimitDb).
void MasterMusic(AudioClip& clip);
void MasterJingle(AudioClip& clip);
// Mono speech to kVoiceActiveRmsDb, its peaks held at kEffectPeakLimitDb.
void MasterVoice(AudioClip& clip);

// Holds every sample of a mono clip at or below `ceiling` by turning the gain down smoothly just
// before a peak (5 ms ahead) and back up after it (80 ms), instead of clipping it.
void LimitPeaks(AudioClip& clip, float ceiling);

}  // namespace slime::bake
