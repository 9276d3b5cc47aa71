#pragma once
// Small signal-processing pieces shared by the effect recipes, the instruments and the speech
// bake. Everything is deterministic (seeded noise) so a bake gives the same bytes every time.
#include <cstdint>
#include <string>
#include <vector>

namespace slime::bake {

// Frequency of a note name like "C4", "F#5", "Bb3" (A4 = 440 Hz, equal temperament).
// Throws BakeError for anything else.
double NoteFrequency(const std::string& name);

class Noise {
public:
    explicit Noise(std::uint32_t seed = 1) : state_(seed ? seed : 1) {}
    float Next();  // white noise in -1..1
private:
    std::uint32_t state_;
};

// RBJ biquad filter.
class Biquad {
public:
    static Biquad LowPass(double freq, double q, double rate);
    static Biquad HighPass(double freq, double q, double rate);
    static Biquad BandPass(double freq, double q, double rate);
    float Process(float x);
    // Retunes in place (for sweeps), keeping the filter's state.
    void SetLowPass(double freq, double q, double rate);
    void SetHighPass(double freq, double q, double rate);
    void SetBandPass(double freq, double q, double rate);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A stereo room: parallel combs and serial all-passes per channel (slightly detuned for width).
class Reverb {
public:
    Reverb(double rate, double roomSize, double damping);
    void Process(float inL, float inR, float& outL, float& outR);

private:
    struct Comb {
        std::vector<float> buffer;
        size_t pos = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> buffer;
        size_t pos = 0;
    };
    float RunChannel(std::vector<Comb>& combs, std::vector<AllPass>& passes, float in);
    std::vector<Comb> combsL_, combsR_;
    std::vector<AllPass> passesL_, passesR_;
    float feedback_;
    float damping_;
};

// Band-limited resampling with a windowed-sinc kernel; `ratio` = output rate / input rate.
std::vector<float> Resample(const std::vector<float>& input, double ratio);

// Frequency (Hz) of the strongest spectral peak between minHz and maxHz in the first
// `seconds` of a mono signal, refined by parabolic interpolation.
double StrongestFrequency(const std::vector<float>& mono, int rate, double minHz, double maxHz, double seconds);

}  // namespace slime::bake
