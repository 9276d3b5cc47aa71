/*
 * Provides the signal tools for float samples: note pitches, noise, second-order filters, a
 * reverb, resampling and pitch measurement. Noise, filters and reverb carry state from one sample
 * to the next, so samples must go through them in time order, and separate signals need separate
 * filter objects. The free functions keep no state between calls. StrongestFrequency pads and
 * windows its input, runs it through Fft and refines the highest bin.
 */
#include "tools/bake/sound/Dsp.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <string>

#include "tools/bake/common/BakeError.hpp"

namespace slime::bake {

namespace {
constexpr double kPi = std::numbers::pi;
}

double NoteFrequency(const std::string& name) {
    static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.size() < 2) throw BakeError("not a note name: '" + name + "'");
    const auto step = steps.find(name[0]);
    if (step == steps.end()) throw BakeError("not a note name: '" + name + "'");
    int semitone = step->second;
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one digit must remain, so "C#", "C10" and "C-1" are all rejected.
    if (i >= name.size() || i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) {
        throw BakeError("not a note name: '" + name + "'");
    }
    const int octave = name[i] - '0';
    // C4 gives 5 * 12 + 0 = 60 and A4 gives 69, the 440 Hz reference. Cb4 gives 59, the same as
    // B3, since semitone may be -1.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// An xorshift step: a zero state would stay zero, so it must start non-zero. The last line maps a
// 32-bit state to -1..1, with 2147483648 becoming 0.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

namespace {
struct Coefficients {
    double b0, b1, b2, a0, a1, a2;
};
// Kind 0 is low-pass, 1 is high-pass and anything else band-pass. The results are not yet divided
// by a0; Assign does that.
Coefficients Rbj(int kind, double freq, double q, double rate) {
    // Keeps the frequency above zero and below half the rate, where the formulas stop working; at
    // 48000 Hz the upper limit is 21600.
    freq = std::clamp(freq, 10.0, rate * 0.45);
    const double w = 2 * kPi * freq / rate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    switch (kind) {
        case 0: return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
        case 1: return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
        default: return {alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha};
    }
}
}  // namespace

// Dividing by a0 here saves Process a division per sample. Only coefficients change, so a running
// filter can be retuned without losing its history.
static void Assign(double& b0, double& b1, double& b2, double& a1, double& a2, const Coefficients& k) {
    b0 = k.b0 / k.a0;
    b1 = k.b1 / k.a0;
    b2 = k.b2 / k.a0;
    a1 = k.a1 / k.a0;
    a2 = k.a2 / k.a0;
}

Biquad Biquad::LowPass(double freq, double q, double rate) {
    Biquad f;
    f.SetLowPass(freq, q, rate);
    return f;
}
Biquad Biquad::HighPass(double freq, double q, double rate) {
    Biquad f;
    f.SetHighPass(freq, q, rate);
    return f;
}
Biquad Biquad::BandPass(double freq, double q, double rate) {
    Biquad f;
    f.SetBandPass(freq, q, rate);
    return f;
}
void Biquad::SetLowPass(double freq, double q, double rate) { Assign(b0_, b1_, b2_, a1_, a2_, Rbj(0, freq, q, rate)); }
void Biquad::SetHighPass(double freq, double q, double rate) { Assign(b0_, b1_, b2_, a1_, a2_, Rbj(1, freq, q, rate)); }
void Biquad::SetBandPass(double freq, double q, double rate) { Assign(b0_, b1_, b2_, a1_, a2_, Rbj(2, freq, q, rate)); }

float Biquad::Process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value moves first; otherwise both slots would hold the newest sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

// Comb feedback runs from 0.7 to 0.98 as roomSize goes from 0 to 1. Staying below 1 is what lets
// the tail die away.
Reverb::Reverb(double rate, double roomSize, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * std::clamp(roomSize, 0.0, 1.0))),
      damping_(static_cast<float>(std::clamp(damping, 0.0, 1.0))) {
    // The lengths below are samples at 44100 Hz; at 48000 Hz, 1116 becomes 1214.
    const double scale = rate / 44100.0;
    const int combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int passLengths[] = {556, 441, 341, 225};
    for (int len : combLengths) {
        combsL_.push_back({std::vector<float>(static_cast<size_t>(len * scale), 0.0f)});
        // The right side's delays are 23 samples longer before scaling, so the same input gives
        // two different tails.
        combsR_.push_back({std::vector<float>(static_cast<size_t>((len + 23) * scale), 0.0f)});
    }
    for (int len : passLengths) {
        passesL_.push_back({std::vector<float>(static_cast<size_t>(len * scale), 0.0f)});
        passesR_.push_back({std::vector<float>(static_cast<size_t>((len + 23) * scale), 0.0f)});
    }
}

// The combs run side by side and are summed, then the all-passes run one after another on that
// sum.
float Reverb::RunChannel(std::vector<Comb>& combs, std::vector<AllPass>& passes, float in) {
    float out = 0.0f;
    for (Comb& c : combs) {
        const float y = c.buffer[c.pos];
        // A one-pole low-pass inside the feedback loop: a higher damping_ makes high frequencies
        // fade sooner, and 0 leaves y unchanged.
        c.store = y * (1.0f - damping_) + c.store * damping_;
        c.buffer[c.pos] = in + c.store * feedback_;
        c.pos = (c.pos + 1) % c.buffer.size();
        out += y;
    }
    for (AllPass& a : passes) {
        const float b = a.buffer[a.pos];
        a.buffer[a.pos] = out + b * 0.5f;
        a.pos = (a.pos + 1) % a.buffer.size();
        out = b - out;
    }
    return out;
}

void Reverb::Process(float inL, float inR, float& outL, float& outR) {
    // Both sides get the same mono sum, scaled down because eight resonating combs are added up.
    // The outputs hold the reverb without the dry signal.
    const float in = (inL + inR) * 0.015f;
    outL = RunChannel(combsL_, passesL_, in);
    outR = RunChannel(combsR_, passesR_, in);
}

std::vector<float> Resample(const std::vector<float>& input, double ratio) {
    // Written as a negation so that NaN, for which every comparison is false, is rejected too.
    if (!(ratio > 0.0)) throw BakeError("resample ratio must be positive");
    const size_t outLength = static_cast<size_t>(std::floor(input.size() * ratio));
    std::vector<float> out(outLength);
    constexpr int halfTaps = 24;
    constexpr int steps = 512;                          // kernel samples per input sample, linearly interpolated
    // When shortening, the cutoff falls with the ratio to remove what the output rate cannot hold:
    // a ratio of 0.5 gives 0.475.
    const double cutoff = std::min(1.0, ratio) * 0.95;  // of the input's Nyquist frequency
    // Blackman-windowed sinc, tabulated once per call (the cutoff depends on the ratio).
    std::vector<float> kernel(static_cast<size_t>(halfTaps * steps + 2));
    // The kernel is symmetric, so only its positive half is stored and tap looks it up by absolute
    // distance.
    for (size_t i = 0; i < kernel.size(); ++i) {
        const double x = static_cast<double>(i) / steps;
        const double arg = kPi * x * cutoff;
        const double sinc = x < 1e-9 ? 1.0 : std::sin(arg) / arg;
        const double wx = x / halfTaps;
        const double window = wx >= 1.0 ? 0.0 : 0.42 + 0.5 * std::cos(kPi * wx) + 0.08 * std::cos(2 * kPi * wx);
        // The cutoff factor offsets the wider sinc of a lower cutoff and keeps the overall gain
        // near 1.
        kernel[i] = static_cast<float>(sinc * window * cutoff);
    }
    const auto tap = [&](double x) {
        const double pos = std::fabs(x) * steps;
        const size_t i = static_cast<size_t>(pos);
        if (i + 1 >= kernel.size()) return 0.0;
        const double frac = pos - static_cast<double>(i);
        return kernel[i] + (kernel[i + 1] - kernel[i]) * frac;
    };
    for (size_t n = 0; n < outLength; ++n) {
        const double t = n / ratio;
        const long centre = static_cast<long>(std::floor(t));
        double sum = 0.0;
        // Up to 48 input samples around t contribute. Those beyond either end are left out, which
        // treats them as silence.
        const long first = std::max(0L, centre - halfTaps + 1);
        const long last = std::min(static_cast<long>(input.size()) - 1, centre + halfTaps);
        for (long k = first; k <= last; ++k) sum += input[static_cast<size_t>(k)] * tap(t - static_cast<double>(k));
        out[n] = static_cast<float>(sum);
    }
    return out;
}

namespace {
// Works in place and needs a power-of-two length, which StrongestFrequency ensures by doubling n.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the elements in bit-reversed order, with j counting in reversed bits. Testing i < j
    // swaps each pair once: for n = 8, 1 with 4 and 3 with 6.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins transforms of half the length into ones of length len, doubling until the whole array
    // is covered.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * kPi / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wn(1.0);
            for (size_t j = 0; j < len / 2; ++j) {
                const auto u = a[i + j];
                const auto v = a[i + j + len / 2] * wn;
                a[i + j] = u + v;
                a[i + j + len / 2] = u - v;
                wn *= w;
            }
        }
    }
}
}  // namespace

// Finds the strongest partial in the range, which need not be the fundamental of the sound.
double StrongestFrequency(const std::vector<float>& mono, int rate, double minHz, double maxHz, double seconds) {
    const size_t used = std::min(mono.size(), static_cast<size_t>(seconds * rate));
    if (used < 64) throw BakeError("signal too short to measure a pitch");
    // 48000 samples lead to n = 262144, which at 48000 Hz puts the bins about 0.18 Hz apart.
    size_t n = 1;
    while (n < used * 4) n <<= 1;  // zero padding for a finer grid
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < used; ++i) {
        // A Hann window fades both ends, so the cut edges spread less energy into other bins.
        const double w = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / static_cast<double>(used - 1));
        a[i] = mono[i] * w;
    }
    Fft(a);
    // Converts the limits from Hz to bins and stays below n / 2, where the mirrored half of the
    // spectrum starts.
    const size_t lo = static_cast<size_t>(minHz * n / rate), hi = std::min(n / 2 - 1, static_cast<size_t>(maxHz * n / rate));
    size_t best = lo;
    for (size_t k = lo; k <= hi; ++k) {
        if (std::abs(a[k]) > std::abs(a[best])) best = k;
    }
    double offset = 0.0;
    if (best > 0 && best + 1 < n / 2) {
        // Fits a parabola through the peak and its neighbours: magnitudes 1, 4 and 3 give d = -4
        // and an offset of 0.25 bins towards the larger neighbour.
        const double l = std::abs(a[best - 1]), c = std::abs(a[best]), r = std::abs(a[best + 1]);
        const double d = l - 2 * c + r;
        if (d != 0.0) offset = 0.5 * (l - r) / d;
    }
    return (static_cast<double>(best) + offset) * rate / static_cast<double>(n);
}

}  // namespace slime::bake
