/*
 * Reads a written score and renders it to a stereo clip. ParseScore first collects phrases and
 * tracks as raw words, then expands each track into a flat run of notes with their beats, so a
 * phrase may be used above its definition. RenderScore places the notes on a dry stereo mix, sends
 * that through one reverb and finishes the level. Loops and jingles part ways there: a loop keeps
 * its exact length and wraps its sound round the end, while a jingle gets a tail that is trimmed
 * and faded.
 */
#include "tools/bake/sound/Score.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <tuple>

#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/common/Text.hpp"
#include "tools/bake/sound/Dsp.hpp"
#include "tools/bake/sound/Instruments.hpp"
#include "tools/bake/sound/Mastering.hpp"

namespace slime::bake {

// The longest track decides; a score without tracks has length 0.
double Score::LengthBeats() const {
    double beats = 0.0;
    for (const auto& t : tracks) beats = std::max(beats, t.lengthBeats);
    return beats;
}

namespace {

// Holds the phrases as unexpanded words. They must all be collected before Expand is called, since
// it looks them up by name.
struct Parser {
    std::string origin;
    std::map<std::string, std::vector<std::string>> phrases;

    // Takes the line as an argument because notes are parsed after reading, when the reader's own
    // line number is already at the end.
    [[noreturn]] void Fail(int line, const std::string& message) const {
        throw BakeError(origin + ":" + std::to_string(line) + ": " + message);
    }

    // Accepts a plain number or a fraction: '3/2' gives 1.5. Both parts must be used up to the
    // last character, so '1/2x' is refused.
    double ParseBeats(const std::string& text, int line) const {
        const size_t slash = text.find('/');
        try {
            size_t used = 0;
            double value = 0.0;
            if (slash == std::string::npos) {
                value = std::stod(text, &used);
                if (used != text.size()) Fail(line, "bad length '" + text + "'");
            } else {
                const double num = std::stod(text.substr(0, slash), &used);
                if (used != slash) Fail(line, "bad length '" + text + "'");
                const std::string denText = text.substr(slash + 1);
                const double den = std::stod(denText, &used);
                if (used != denText.size() || den == 0) Fail(line, "bad length '" + text + "'");
                value = num / den;
            }
            // Written as a negation so that 'nan', which stod accepts, is refused as well.
            if (!(value > 0)) Fail(line, "length must be positive: '" + text + "'");
            return value;
        } catch (const std::logic_error&) {
            Fail(line, "bad length '" + text + "'");
        }
    }

    // Expands $phrases and [ ... ]*N repeats into a flat list of note tokens.
    void Expand(const std::vector<std::string>& tokens, std::vector<std::string>& out, int line, int depth) const {
        // Stops a phrase that refers to itself, which would otherwise recurse without end.
        // Brackets count as a level too.
        if (depth > 16) Fail(line, "phrases nest too deeply (a phrase that uses itself?)");
        for (size_t i = 0; i < tokens.size(); ++i) {
            const std::string& t = tokens[i];
            // Bar lines are for the reader's eye and take no time.
            if (t == "|") continue;
            if (t[0] == '$') {
                const auto it = phrases.find(t.substr(1));
                if (it == phrases.end()) Fail(line, "unknown phrase '" + t + "'");
                // Errors inside the phrase are reported at the track line that uses it, as phrases
                // keep no line numbers.
                Expand(it->second, out, line, depth + 1);
            } else if (t == "[") {
                // Finds the matching bracket by counting. In '[ C4:1 [ D4:1 ]*2 ]*3' the ']*2'
                // brings the level from 2 to 1 and the ']*3' to 0, so the outer repeat ends there;
                // the result is 3 * (1 + 2) = 9 notes.
                int level = 1;
                size_t j = i + 1;
                for (; j < tokens.size(); ++j) {
                    if (tokens[j] == "[") ++level;
                    if (tokens[j].rfind("]", 0) == 0 && --level == 0) break;
                }
                if (j == tokens.size()) Fail(line, "'[' without ']*N'");
                const std::string& close = tokens[j];
                // A bare ']' plays the group once.
                int times = 1;
                if (close.size() > 2 && close[1] == '*') {
                    try {
                        times = std::stoi(close.substr(2));
                    } catch (const std::logic_error&) {
                        Fail(line, "bad repeat '" + close + "'");
                    }
                } else if (close != "]") {
                    Fail(line, "bad repeat '" + close + "'");
                }
                if (times < 1 || times > 256) Fail(line, "repeat count out of range in '" + close + "'");
                const std::vector<std::string> inner(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                                     tokens.begin() + static_cast<std::ptrdiff_t>(j));
                for (int k = 0; k < times; ++k) Expand(inner, out, line, depth + 1);
                // Moves on to the closing bracket; the loop's own step then passes it.
                i = j;
            } else if (t[0] == ']') {
                Fail(line, "']' without '['");
            } else {
                out.push_back(t);
            }
        }
    }

    ScoreNote ParseNote(const std::string& token, double beat, int line) const {
        const size_t colon = token.find(':');
        if (colon == std::string::npos) Fail(line, "note '" + token + "' needs :BEATS");
        const std::string pitch = token.substr(0, colon);
        std::string rest = token.substr(colon + 1);
        ScoreNote note;
        note.beat = beat;
        // The velocity is cut off first, because ParseBeats refuses any text behind the length.
        if (const size_t at = rest.find('@'); at != std::string::npos) {
            try {
                size_t used = 0;
                note.velocity = std::stof(rest.substr(at + 1), &used);
                if (used != rest.size() - at - 1) Fail(line, "bad velocity in '" + token + "'");
            } catch (const std::logic_error&) {
                Fail(line, "bad velocity in '" + token + "'");
            }
            if (note.velocity < 0 || note.velocity > 2) Fail(line, "velocity out of range in '" + token + "'");
            rest = rest.substr(0, at);
        }
        note.beats = ParseBeats(rest, line);
        // A rest comes back with its length but no frequencies; the caller moves on by the length
        // and does not store it.
        if (pitch == "r") return note;
        if (pitch == "x") {
            // One frequency of 0 marks a hit without pitch. The list must not be empty, or the hit
            // would count as a rest.
            note.frequencies = {0.0};
            return note;
        }
        std::stringstream parts(pitch);
        std::string one;
        while (std::getline(parts, one, '+')) {
            try {
                note.frequencies.push_back(NoteFrequency(one));
            } catch (const BakeError& e) {
                Fail(line, e.what());
            }
        }
        return note;
    }
};

}  // namespace

// Reads in two stages: the loop gathers settings, phrases and track lines, and the part after it
// expands and times the notes.
Score ParseScore(const std::string& text, const std::string& origin) {
    Parser parser{origin, {}};
    Score score;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    // Tracks are collected as raw token lines first so phrases may be defined anywhere.
    struct PendingTrack {
        ScoreTrack track;
        std::vector<std::pair<int, std::vector<std::string>>> lines;
    };
    std::vector<PendingTrack> pending;
    std::string currentPhrase;
    // Says where a line of plain notes belongs. A setting such as tempo closes the open block, so
    // notes after it need a new phrase or track line.
    enum class Block { None, Phrase, Track } block = Block::None;
    bool sawTempo = false;
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::vector<std::string> tokens = Words(StripComment(raw));
        if (tokens.empty()) continue;
        const std::string& head = tokens[0];
        const auto number = [&](size_t i) {
            if (i >= tokens.size()) parser.Fail(lineNumber, "'" + head + "' needs a value");
            try {
                size_t used = 0;
                const double v = std::stod(tokens[i], &used);
                // Caught just below, so trailing characters give the same message as no number at
                // all.
                if (used != tokens[i].size()) throw std::invalid_argument("trailing");
                return v;
            } catch (const std::logic_error&) {
                parser.Fail(lineNumber, "'" + tokens[i] + "' is not a number");
            }
        };
        if (head == "tempo") {
            score.tempo = number(1);
            // The lower bound also keeps 0 out, as the renderer divides by the tempo.
            if (score.tempo < 20 || score.tempo > 400) parser.Fail(lineNumber, "tempo out of range");
            sawTempo = true;
            block = Block::None;
        } else if (head == "loop") {
            if (tokens.size() != 2 || (tokens[1] != "yes" && tokens[1] != "no")) parser.Fail(lineNumber, "loop yes|no");
            score.loop = tokens[1] == "yes";
            block = Block::None;
        } else if (head == "reverb") {
            score.reverb = std::clamp(number(1), 0.0, 1.0);
            block = Block::None;
        } else if (head == "tail") {
            score.tail = std::clamp(number(1), 0.0, 10.0);
            block = Block::None;
        } else if (head == "phrase") {
            if (tokens.size() != 2) parser.Fail(lineNumber, "phrase NAME");
            currentPhrase = tokens[1];
            if (parser.phrases.count(currentPhrase)) parser.Fail(lineNumber, "phrase '" + currentPhrase + "' defined twice");
            // Registers the name at once, so a phrase without any lines is known and expands to
            // nothing.
            parser.phrases[currentPhrase] = {};
            block = Block::Phrase;
        } else if (head == "track") {
            if (tokens.size() < 3) parser.Fail(lineNumber, "track NAME INSTRUMENT [vol V] [pan P]");
            PendingTrack p;
            p.track.name = tokens[1];
            p.track.instrument = tokens[2];
            if (!IsInstrument(p.track.instrument)) parser.Fail(lineNumber, "unknown instrument '" + tokens[2] + "'");
            for (size_t i = 3; i < tokens.size(); i += 2) {
                if (tokens[i] == "vol") {
                    p.track.volume = static_cast<float>(number(i + 1));
                } else if (tokens[i] == "pan") {
                    p.track.pan = static_cast<float>(std::clamp(number(i + 1), -1.0, 1.0));
                } else {
                    parser.Fail(lineNumber, "unknown track setting '" + tokens[i] + "'");
                }
            }
            pending.push_back(std::move(p));
            block = Block::Track;
        } else if (block == Block::Phrase) {
            auto& phrase = parser.phrases[currentPhrase];
            // The lines of a phrase are joined, so a bracket may open on one and close on another.
            // Track lines are expanded one by one and must close their brackets themselves.
            phrase.insert(phrase.end(), tokens.begin(), tokens.end());
        } else if (block == Block::Track) {
            pending.back().lines.emplace_back(lineNumber, tokens);
        } else {
            parser.Fail(lineNumber, "unexpected '" + head + "' (notes belong to a phrase or track)");
        }
    }
    if (!sawTempo) parser.Fail(lineNumber, "the score sets no tempo");
    if (pending.empty()) parser.Fail(lineNumber, "the score has no track");
    for (auto& p : pending) {
        // Runs on over all lines of the track: each note starts where the previous one, or a rest,
        // ended.
        double beat = 0.0;
        for (const auto& [line, tokens] : p.lines) {
            std::vector<std::string> flat;
            parser.Expand(tokens, flat, line, 0);
            for (const auto& token : flat) {
                ScoreNote note = parser.ParseNote(token, beat, line);
                beat += note.beats;
                if (!note.frequencies.empty()) p.track.notes.push_back(std::move(note));
            }
        }
        p.track.lengthBeats = beat;
        score.tracks.push_back(std::move(p.track));
    }
    if (score.loop) {
        const double length = score.tracks.front().lengthBeats;
        for (const auto& t : score.tracks) {
            // The tolerance absorbs rounding in summed fractions such as thirds of a beat.
            if (std::fabs(t.lengthBeats - length) > 1e-6) {
                throw BakeError(origin + ": in a loop every track must last as long as the first: track '" + t.name + "' has " +
                                std::to_string(t.lengthBeats) + " beats, '" + score.tracks.front().name + "' has " +
                                std::to_string(length));
            }
        }
        // A loop of length 0 would have no frames, and the renderer takes positions modulo that
        // number.
        if (!(length > 0)) throw BakeError(origin + ": the loop is empty");
    }
    return score;
}

// Beats times seconds per beat times the sample rate, rounded to the nearest frame: 16 beats at
// tempo 120 last 8 s.
size_t LoopFrames(const Score& score) {
    return static_cast<size_t>(std::llround(score.LengthBeats() * 60.0 / score.tempo * kSampleRate));
}

AudioClip RenderScore(const Score& score) {
    const double secondsPerBeat = 60.0 / score.tempo;
    const double framesPerBeat = secondsPerBeat * kSampleRate;
    const size_t musicFrames = LoopFrames(score);
    // Only a score that does not loop gets room for its tail; a loop must keep its exact length.
    const size_t frames = score.loop ? musicFrames : musicFrames + static_cast<size_t>(score.tail * kSampleRate);
    std::vector<float> dryL(frames, 0.0f), dryR(frames, 0.0f);

    // Most notes repeat; render each distinct one once.
    std::map<std::tuple<std::string, double, long, int>, std::vector<float>> cache;
    for (const ScoreTrack& track : score.tracks) {
        // Maps pan -1 .. 1 to an angle from 0 to a quarter turn, which keeps the summed power of
        // both sides constant. The factor of the square root of 2 makes the centre 1.0 on each
        // side; hard left gives about 1.41 and 0.
        const double angle = (track.pan + 1.0) * std::numbers::pi / 4.0;
        const float gainL = static_cast<float>(std::cos(angle) * std::numbers::sqrt2) * track.volume;
        const float gainR = static_cast<float>(std::sin(angle) * std::numbers::sqrt2) * track.volume;
        // Starts afresh for each track, so the same score gives the same drum variants on each
        // run.
        unsigned seed = 7;
        for (const ScoreNote& note : track.notes) {
            // Computed from the note's beat rather than added up from note to note, so rounding
            // does not build up along a track.
            const size_t start = static_cast<size_t>(std::llround(note.beat * framesPerBeat));
            for (double f : note.frequencies) {
                // Held a little shorter than written, so that notes in a row stay apart: one beat
                // at tempo 120 is 0.5 s and is held for 0.46 s.
                const double hold = note.beats * secondsPerBeat * 0.92;
                seed = seed * 1103515245u + 12345u;
                // Pitched notes use slot 0, so equal ones share one rendering; hits without pitch
                // are spread over four.
                const int seedSlot = f == 0.0 ? static_cast<int>(seed % 4) : 0;  // a few drum variants
                // Hold is compared in milliseconds and velocity in hundredths, so notes closer
                // than that share a sound. Velocity goes up to 2, hence at most 200, and cannot
                // run into the slot's thousands: slot 3 at velocity 0.5 gives 3050.
                const auto key = std::make_tuple(track.instrument, f, std::lround(hold * 1000),
                                                 seedSlot * 1000 + static_cast<int>(note.velocity * 100));
                auto it = cache.find(key);
                if (it == cache.end()) {
                    NoteRequest request{f, hold, note.velocity, static_cast<unsigned>(seedSlot + 1)};
                    it = cache.emplace(key, RenderNote(track.instrument, request)).first;
                }
                const std::vector<float>& sound = it->second;
                for (size_t i = 0; i < sound.size(); ++i) {
                    size_t at = start + i;
                    if (score.loop) {
                        // What rings past the end is added at the start, where it will be heard
                        // when the loop comes round; the modulo also covers a sound longer than
                        // the loop.
                        at %= frames;
                    } else if (at >= frames) {
                        break;
                    }
                    dryL[at] += sound[i] * gainL;
                    dryR[at] += sound[i] * gainR;
                }
            }
        }
    }

    AudioClip clip;
    clip.channels = 2;
    clip.samples.resize(frames * 2);
    // One room serves both passes; making a new one for the second would lose the ringing that the
    // first built up.
    Reverb room(kSampleRate, 0.75, 0.45);
    // A loop runs the room once over the whole loop first, so that its state at the start of
    // the kept pass is the state at the loop's end: the room rings across the seam.
    const int passes = score.loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const bool keep = pass == passes - 1;
        for (size_t i = 0; i < frames; ++i) {
            float wetL = 0, wetR = 0;
            room.Process(dryL[i], dryR[i], wetL, wetR);
            if (keep) {
                // The dry sound stays at full level and reverb only sets how much of the room is
                // added, so 0 leaves the mix dry.
                clip.samples[i * 2] = dryL[i] + static_cast<float>(score.reverb) * wetL;
                clip.samples[i * 2 + 1] = dryR[i] + static_cast<float>(score.reverb) * wetR;
            }
        }
    }
    if (score.loop) {
        // A loop is only scaled: trimming would change its length, and fades would be heard as a
        // dip at the seam.
        MasterMusic(clip);
    } else {
        MasterJingle(clip);
        // The limit follows the clip's own peak, so it is measured after the level is set: a peak
        // of 0.5 gives 0.00028. The fade comes last so that it lands on the trimmed end and not on
        // removed silence.
        TrimSilence(clip, PeakLevel(clip) * 0.00056f, 40.0);  // 65 dB below the peak is the end of the tail
        FadeEdges(clip, 3.0, 60.0);
    }
    return clip;
}

}  // namespace slime::bake
