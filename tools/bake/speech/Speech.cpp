/*
 * Turns lists of lines to speak into baked voice clips. Two parsers, one for tab-separated text
 * and one for a JSON name table, check the addresses and settle duplicates before anything is
 * spoken. SpeakAll then shares the lines among worker threads; each calls Speak, which runs
 * espeak-ng into a scratch WAV and resamples, trims and masters the result, and then writes the
 * clip.
 */
#include "tools/bake/speech/Speech.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <nlohmann/json.hpp>

#include "tools/bake/common/Address.hpp"
#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/common/Files.hpp"
#include "tools/bake/common/Process.hpp"
#include "tools/bake/sound/BakedClip.hpp"
#include "tools/bake/sound/Dsp.hpp"
#include "tools/bake/sound/Mastering.hpp"

namespace slime::bake {

namespace fs = std::filesystem;

namespace {

// An empty field between two tabs is kept, but a tab at the very end adds no field, so an address
// followed by a lone tab yields one field and fails the caller's size check.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

}  // namespace

std::vector<SpeechLine> ParseSpeechList(const std::string& text, const std::string& origin) {
    std::vector<SpeechLine> lines;
    std::set<std::string> seen;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // With CRLF line ends the '\r' would otherwise stay on the last field, be it the text or a
        // setting.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (raw.empty() || raw[0] == '#') continue;
        const auto where = [&] { return origin + ":" + std::to_string(number) + ": "; };
        const std::vector<std::string> fields = SplitTabs(raw);
        if (fields.size() < 2 || fields[1].empty()) throw BakeError(where() + "expected address<TAB>text");
        SpeechLine line;
        line.address = fields[0];
        line.text = fields[1];
        if (!IsValidAddress(line.address)) throw BakeError(where() + "'" + line.address + "' is not a valid address");
        // Two lines with one address would write the same clip, so a repeat is an error here,
        // unlike in the name table.
        if (!seen.insert(line.address).second) throw BakeError(where() + "address '" + line.address + "' listed twice");
        // Settings may come in any order, and a repeated key takes its last value. An empty field
        // here fails for want of '='.
        for (size_t i = 2; i < fields.size(); ++i) {
            const size_t eq = fields[i].find('=');
            if (eq == std::string::npos) throw BakeError(where() + "expected key=value, got '" + fields[i] + "'");
            const std::string key = fields[i].substr(0, eq), value = fields[i].substr(eq + 1);
            try {
                if (key == "pitch") {
                    line.pitch = std::stoi(value);
                } else if (key == "speed") {
                    line.speed = std::stoi(value);
                } else if (key == "shift") {
                    line.shift = std::stod(value);
                } else {
                    throw BakeError(where() + "unknown setting '" + key + "'");
                }
            } catch (const std::logic_error&) {
                throw BakeError(where() + "'" + value + "' is not a number");
            }
        }
        // Checked once all settings are read, defaults included. The shift test is a negated range
        // so that NaN, which stod accepts, is refused too.
        if (line.pitch < 0 || line.pitch > 99 || line.speed < 80 || line.speed > 450 ||
            !(line.shift >= 0.5 && line.shift <= 2.0)) {
            throw BakeError(where() + "pitch 0..99, speed 80..450 and shift 0.5..2 please");
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<SpeechLine> SpeechLinesFromNameTable(const std::string& json, const std::string& origin) {
    std::vector<SpeechLine> lines;
    try {
        const nlohmann::json doc = nlohmann::json::parse(json);
        std::set<std::string> seen;
        for (const auto& entry : doc.at("fields").at("slimeNameList")) {
            SpeechLine line;
            line.address = entry.at("audioClipName").get<std::string>();
            line.text = entry.at("name").get<std::string>();
            if (!IsValidAddress(line.address)) throw BakeError(origin + ": '" + line.address + "' is not a valid address");
            if (line.text.empty()) throw BakeError(origin + ": the name for " + line.address + " is empty");
            // Names are spoken slightly slower than SpeechLine's default of 150.
            line.speed = 140;
            // A repeated address keeps its first entry and drops the later ones silently, even
            // when their names differ. insert copies the address, so moving the line afterwards
            // leaves the set intact.
            if (seen.insert(line.address).second) lines.push_back(std::move(line));
        }
    } catch (const nlohmann::json::exception& e) {
        // A missing key, a wrong type and malformed JSON all end up here, so callers see BakeError
        // with the origin.
        throw BakeError(origin + ": " + e.what());
    }
    return lines;
}

AudioClip Speak(const SpeechLine& line, const fs::path& scratchDir) {
    fs::create_directories(scratchDir);
    std::string file = line.address;
    // Bell/C4 becomes Bell_C4, which keeps the scratch file directly in scratchDir with no
    // subfolder to create.
    std::replace(file.begin(), file.end(), '/', '_');
    const fs::path raw = scratchDir / (file + ".espeak.wav");
    // The "--" ends the options, so a text that begins with '-' is still taken as text.
    RunProcessChecked({"espeak-ng", "-v", "ja", "-p", std::to_string(line.pitch), "-s", std::to_string(line.speed), "-w",
                       raw.string(), "--", line.text});
    AudioClip spoken = ReadWav(raw);
    fs::remove(raw);
    if (spoken.channels != 1)
        throw BakeError("espeak-ng gave " + std::to_string(spoken.channels) + " channels for " + line.address);
    AudioClip clip;
    // One pass converts to kSampleRate and applies the shift. At shift 2 the ratio is halved: half
    // as many samples come out, so the voice sounds an octave higher and lasts half as long.
    clip.samples = Resample(spoken.samples, static_cast<double>(kSampleRate) / spoken.sampleRate / line.shift);
    TrimSilence(clip, 0.01f, 25.0);
    // Measured before MasterVoice, so the test sees the level that espeak-ng itself produced.
    if (PeakLevel(clip) < 0.01f)
        throw BakeError("espeak-ng spoke nothing audible for " + line.address + " ('" + line.text + "')");
    MasterVoice(clip);
    // Fading comes after the trim, which decides where the clip begins and ends; an earlier fade
    // could be cut off again.
    FadeEdges(clip, 5.0, 25.0);
    return clip;
}

void SpeakAll(const std::vector<SpeechLine>& lines, const fs::path& outDir, int jobs) {
    // Shared by the workers: each increment hands out an index once, so no line is spoken twice
    // and a slow line holds up only its own thread.
    std::atomic<size_t> next{0};
    std::mutex errorLock;
    std::string firstError;
    const auto worker = [&] {
        for (size_t i = next++; i < lines.size(); i = next++) {
            try {
                const AudioClip clip = Speak(lines[i], outDir / ".speech-scratch");
                WriteBakedClip(outDir, lines[i].address, clip, ClipKind::Other);
            } catch (const std::exception& e) {
                // An exception leaving a thread function would end the program, so it is kept as
                // text. The worker goes on with the next line, and the message kept is the first
                // to occur, not necessarily the first in list order.
                std::lock_guard<std::mutex> lock(errorLock);
                if (firstError.empty()) firstError = e.what();
            }
        }
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < std::max(1, jobs); ++j) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    // All workers are joined by now, so firstError can be read without the lock.
    if (!firstError.empty()) throw BakeError(firstError);
}

}  // namespace slime::bake
