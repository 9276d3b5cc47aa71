/*
 * Measures, shapes and serialises clips of interleaved float samples. The level functions only
 * read a clip, while NormalizePeak, FadeEdges and TrimSilence change it in place, so their order
 * matters: trimming after a fade can cut into the faded edges. WAV output is built whole in memory
 * before it is written, and parsing works on a byte buffer, so ParseWav also serves bytes that did
 * not come from a file.
 */
#include "tools/bake/sound/AudioClip.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/common/Files.hpp"

namespace slime::bake {

float PeakLevel(const AudioClip& clip) {
    float peak = 0.0f;
    for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

double PeakDecibels(const AudioClip& clip) {
    const float peak = PeakLevel(clip);
    // The logarithm of zero is minus infinity, so silence reports -200 instead; a peak of 0.5
    // gives about -6.
    return peak > 0.0f ? 20.0 * std::log10(peak) : -200.0;
}

double RmsLevel(const AudioClip& clip) {
    if (clip.samples.empty()) return 0.0;
    double sum = 0.0;
    for (float s : clip.samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(clip.samples.size()));
}

double ActiveRmsLevel(const AudioClip& clip) {
    // Counts samples over all channels: 48000 / 20 * 2 = 4800 for stereo.
    const size_t window = static_cast<size_t>(clip.sampleRate / 20) * static_cast<size_t>(std::max(1, clip.channels));
    double sum = 0.0;
    size_t count = 0;
    // A last part shorter than a window is left out, so a clip under 50 ms yields 0.
    for (size_t start = 0; start + window <= clip.samples.size(); start += window) {
        double power = 0.0;
        for (size_t i = start; i < start + window; ++i) power += static_cast<double>(clip.samples[i]) * clip.samples[i];
        power /= static_cast<double>(window);
        // power is a mean square, so -50 dB is 10^(-50/10) = 1e-5 and needs no square root.
        if (power < 1e-5) continue;  // -50 dBFS
        sum += power;
        ++count;
    }
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

void NormalizePeak(AudioClip& clip, float peak) {
    const float current = PeakLevel(clip);
    // A gain computed from a zero peak would turn silence into NaN samples.
    if (current <= 0.0f) return;
    const float gain = peak / current;
    for (float& s : clip.samples) s *= gain;
}

void FadeEdges(AudioClip& clip, double fadeInMs, double fadeOutMs) {
    const size_t frames = clip.Frames();
    // Half the clip is the limit for each ramp, so the two fades never overlap. At 48000 Hz, 5 ms
    // is 240 frames.
    const auto ramp = [&](double ms) { return std::min(frames / 2, static_cast<size_t>(ms * clip.sampleRate / 1000.0)); };
    const size_t in = ramp(fadeInMs), out = ramp(fadeOutMs);
    const auto gainAt = [](size_t i, size_t n) {
        // The half step makes the ramp symmetric: for n = 2 the gains are about 0.146 and 0.854.
        return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * (static_cast<double>(i) + 0.5) / n));
    };
    for (size_t i = 0; i < in; ++i) {
        for (int c = 0; c < clip.channels; ++c) clip.samples[i * clip.channels + c] *= gainAt(i, in);
    }
    for (size_t i = 0; i < out; ++i) {
        const size_t frame = frames - 1 - i;
        for (int c = 0; c < clip.channels; ++c) clip.samples[frame * clip.channels + c] *= gainAt(i, out);
    }
}

void TrimSilence(AudioClip& clip, float threshold, double keepMs) {
    const size_t frames = clip.Frames();
    // One channel above the threshold is enough, so a sound on one side keeps the whole frame.
    const auto loud = [&](size_t f) {
        for (int c = 0; c < clip.channels; ++c) {
            if (std::fabs(clip.samples[f * clip.channels + c]) > threshold) return true;
        }
        return false;
    };
    size_t first = 0;
    while (first < frames && !loud(first)) ++first;
    if (first == frames) return;  // all silent: leave it for the caller to judge
    size_t last = frames - 1;
    while (last > first && !loud(last)) --last;
    const size_t keep = static_cast<size_t>(keepMs * clip.sampleRate / 1000.0);
    // Compared before subtracting, because size_t would wrap below zero: first = 100 with keep =
    // 240 gives 0.
    first = first > keep ? first - keep : 0;
    last = std::min(frames - 1, last + keep);
    // The tail goes first; erasing the front would shift the samples and make last point at the
    // wrong frame.
    clip.samples.erase(clip.samples.begin() + static_cast<std::ptrdiff_t>((last + 1) * clip.channels), clip.samples.end());
    clip.samples.erase(clip.samples.begin(), clip.samples.begin() + static_cast<std::ptrdiff_t>(first * clip.channels));
}

namespace {

// WAV numbers are stored low byte first, and the shifts give that order on any machine.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}
std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
           (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

void WriteWav(const std::filesystem::path& path, const AudioClip& clip) {
    // Checked here as well as in SerializeWav so that the message can name the path.
    if (clip.channels < 1 || clip.channels > 2) throw BakeError(path.string() + ": only mono or stereo clips");
    const std::vector<std::uint8_t> out = SerializeWav(clip);
    WriteFileAtomically(path, out.data(), out.size());
}

std::vector<std::uint8_t> SerializeWav(const AudioClip& clip) {
    if (clip.channels < 1 || clip.channels > 2) throw BakeError("only mono or stereo clips are written");
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the first 8 of the 44 header bytes, hence 36 plus the data.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<std::uint16_t>(clip.channels));
    Put32(out, static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes per second, 48000 * 2 * 2 = 192000 for stereo, followed by the bytes per frame.
    Put32(out, static_cast<std::uint32_t>(clip.sampleRate * clip.channels * 2));
    Put16(out, static_cast<std::uint16_t>(clip.channels * 2));
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (float s : clip.samples) {
        // Scaling by 32767 keeps +1.0 within 16 bits. ParseWav divides by 32768, so full scale
        // reads back as about 0.99997.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

// Walks the chunks behind the 12-byte header, skips unknown kinds and returns at the first data
// chunk, which needs the format read before it.
AudioClip ParseWav(const std::vector<std::uint8_t>& bytes, const std::string& origin) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        throw BakeError(origin + ": not a RIFF/WAVE file");
    }
    AudioClip clip;
    int bits = 0;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint32_t size = Get32(&bytes[pos + 4]);
        const size_t body = pos + 8;
        // espeak-ng streams leave the data size at its maximum; take what is there.
        const size_t available = std::min<size_t>(size, bytes.size() - body);
        if (std::memcmp(&bytes[pos], "fmt ", 4) == 0) {
            if (available < 16) throw BakeError(origin + ": short fmt chunk");
            if (Get16(&bytes[body]) != 1) throw BakeError(origin + ": only PCM WAV files are read");
            clip.channels = Get16(&bytes[body + 2]);
            clip.sampleRate = static_cast<int>(Get32(&bytes[body + 4]));
            bits = Get16(&bytes[body + 14]);
            if (clip.channels < 1 || clip.channels > 8 || clip.sampleRate <= 0 || (bits != 8 && bits != 16)) {
                throw BakeError(origin + ": unsupported WAV format (" + std::to_string(bits) + " bit)");
            }
            haveFormat = true;
        } else if (std::memcmp(&bytes[pos], "data", 4) == 0) {
            if (!haveFormat) throw BakeError(origin + ": data chunk before fmt chunk");
            const size_t bytesPerSample = static_cast<size_t>(bits / 8);
            // Drops an incomplete last frame: 10 bytes of 16-bit stereo are 5 samples, of which 4
            // are kept.
            const size_t count = available / bytesPerSample / clip.channels * clip.channels;
            clip.samples.resize(count);
            for (size_t i = 0; i < count; ++i) {
                const std::uint8_t* p = &bytes[body + i * bytesPerSample];
                // 8-bit WAV samples are unsigned with silence at 128, while 16-bit samples are
                // signed.
                clip.samples[i] = bits == 16 ? static_cast<std::int16_t>(Get16(p)) / 32768.0f : (p[0] - 128) / 128.0f;
            }
            return clip;
        }
        if (size > bytes.size()) break;
        // Chunks are padded to an even length that size does not count, so a 5-byte body advances
        // by 6.
        pos = body + size + (size & 1);
    }
    throw BakeError(origin + ": no data chunk");
}

AudioClip ReadWav(const std::filesystem::path& path) { return ParseWav(ReadBinaryFile(path), path.string()); }

}  // namespace slime::bake
