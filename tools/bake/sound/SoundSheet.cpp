// The sound sheet: every baked clip one after the other in one WAV (music cut to its first
// seconds), and a report with each clip's length, peak and, for the handbells, measured pitch.
// Fails when a clip clips, is not at kSampleRate, or a bell is more than 1 % off its note.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "tools/bake/Commands.hpp"
#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/common/Files.hpp"
#include "tools/bake/sound/AudioClip.hpp"
#include "tools/bake/sound/BakedClip.hpp"
#include "tools/bake/sound/Dsp.hpp"

namespace slime::bake {

namespace fs = std::filesystem;

void RunSoundSheet(const Arguments& args) {
    const fs::path audio = args.Required("audio");
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(audio)) {
        if (e.is_regular_file() && IsBakedClipFile(e.path())) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) throw BakeError("no clips under " + audio.string());

    AudioClip sheet;
    sheet.channels = 2;
    std::ostringstream report;
    report << "address\tchannels\tseconds\tpeak_dBFS\trms_dBFS\tactive_rms_dBFS\tstarts_at\tnote\n";
    std::vector<std::string> problems;
    double totalSeconds = 0.0;
    for (const fs::path& file : files) {
        std::string address = fs::relative(file, audio).replace_extension("").generic_string();
        const AudioClip clip = ReadBakedClip(file);
        const double peak = PeakDecibels(clip);
        const double rms = 20.0 * std::log10(std::max(1e-9, RmsLevel(clip)));
        const double activeRms = 20.0 * std::log10(std::max(1e-9, ActiveRmsLevel(clip)));
        std::string note;
        if (clip.sampleRate != kSampleRate) problems.push_back(address + ": sample rate " + std::to_string(clip.sampleRate));
        if (peak >= -0.01) problems.push_back(address + ": clips (peak " + std::to_string(peak) + " dBFS)");
        if (address.starts_with("Bell/")) {  // a handbell is named after its note
            const double expected = NoteFrequency(address.substr(5));
            const double f = StrongestFrequency(clip.samples, clip.sampleRate, 150, 1200, 1.0);
            const double off = 100.0 * (f / expected - 1.0);
            char text[96];
            std::snprintf(text, sizeof text, "%.2f Hz (%+.3f %% from %.2f)", f, off, expected);
            note = text;
            if (std::fabs(off) > 1.0) problems.push_back(address + ": pitch " + note);
        }
        if (clip.channels == 2 && clip.Seconds() >= 60.0) {
            // A loop: the step from its last frame to its first must look like any other step.
            const size_t last = clip.Frames() - 1;
            double seam = 0.0, typical = 0.0;
            for (int c = 0; c < 2; ++c) seam = std::max<double>(seam, std::fabs(clip.samples[c] - clip.samples[last * 2 + c]));
            for (size_t i = 1; i < clip.Frames(); ++i)
                typical = std::max<double>(typical, std::fabs(clip.samples[i * 2] - clip.samples[i * 2 - 2]));
            char text[96];
            std::snprintf(text, sizeof text, "loop seam step %.4f (largest step inside %.4f)", seam, typical);
            note = text;
            if (seam > typical) problems.push_back(address + ": loop seam jumps");
        }
        char line[256];
        std::snprintf(line, sizeof line, "%s\t%d\t%.3f\t%.2f\t%.2f\t%.2f\t%.2f\t%s\n", address.c_str(), clip.channels,
                      clip.Seconds(), peak, rms, activeRms, sheet.Seconds(), note.c_str());
        report << line;
        totalSeconds += clip.Seconds();

        // Append to the sheet (stereo), music cut to 8 s with a fade, then a short gap.
        AudioClip part = clip;
        const size_t keep = std::min(part.Frames(), static_cast<size_t>(8.0 * kSampleRate));
        part.samples.resize(keep * static_cast<size_t>(part.channels));
        if (keep < clip.Frames()) FadeEdges(part, 0.0, 500.0);
        for (size_t i = 0; i < part.Frames(); ++i) {
            const float l = part.samples[i * part.channels];
            const float r = part.channels == 2 ? part.samples[i * 2 + 1] : l;
            sheet.samples.push_back(l);
            sheet.samples.push_back(r);
        }
        sheet.samples.resize(sheet.samples.size() + static_cast<size_t>(0.35 * kSampleRate) * 2, 0.0f);
    }
    char total[128];
    std::snprintf(total, sizeof total, "# %zu clips, %.1f s in all\n", files.size(), totalSeconds);
    report << total;
    for (const auto& p : problems) report << "# PROBLEM " << p << "\n";
    WriteTextFileAtomically(args.Required("out-report"), report.str());
    WriteWav(args.Required("out-wav"), sheet);
    if (!problems.empty()) throw BakeError(std::to_string(problems.size()) + " problem(s), first: " + problems.front());
}

}  // namespace slime::bake
