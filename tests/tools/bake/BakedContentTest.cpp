// Checks of what the build baked into SLIME_CONTENT_BAKED_DIR: the promises the rest of the game
// relies on (sprite parts, colour and name tables, clip formats, pitches, loops, speech).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>

#include "tools/bake/art/AtlasReader.hpp"
#include "tools/bake/sound/AudioClip.hpp"
#include "tools/bake/sound/BakedClip.hpp"
#include "tools/bake/sound/Dsp.hpp"

using namespace slime::bake;
namespace fs = std::filesystem;

namespace {

// Both roots are macros the build must define. Some tests read the baked output below this one,
// others the hand-kept source tree below the next, so a stale bake shows up only in the former.
const fs::path kBaked = SLIME_CONTENT_BAKED_DIR;
const fs::path kSource = SLIME_CONTENT_SOURCE_DIR;
// The colour names expected everywhere: as keys of the colour table, as the colour of a name entry
// and as the last part of a Voice/Color address. The table test compares sizes too, so a new
// colour has to be added in both places.
const std::vector<std::string> kColors = {"LightBlue", "Orange", "White", "Cream",   "LightGreen", "Green",  "Yellow",
                                          "BlueGreen", "Blue",   "Pink",  "Magenta", "Red",        "Purple", "Gray"};
const std::vector<std::string> kTypes = {"Normal", "Fizzet", "Drossel", "Crovan"};

// A file that cannot be opened leaves the stream failed, so the parser finds no input and throws;
// the calling test then fails with that exception.
nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

// The atlases are loaded on the first call and kept until the program ends, so the art tests share
// one copy and may hold references into it.
const std::vector<AtlasSprite>& Sprites() {
    static const std::vector<AtlasSprite> sprites = LoadAtlases(kBaked / "sprites");
    return sprites;
}

std::set<std::string> SpriteNames() {
    std::set<std::string> names;
    for (const auto& s : Sprites()) names.insert(s.name);
    return names;
}

}  // namespace

TEST(BakedArt, EverySlimeDrawingHasItsParts) {
    const std::set<std::string> names = SpriteNames();
    const std::vector<std::string> face = {"Body", "CheekBase", "CheekLine", "Mouth", "Eyes", "EyeOutline"};
    for (const char* shape : {"Base", "Liquid", "Spine", "Square", "Circle"}) {
        for (const auto& part : face)
            EXPECT_TRUE(names.count(std::string("Slime/Normal/") + shape + "/" + part)) << shape << " " << part;
        // The six vowel mouths are asked for in Normal only, with names such as
        // "Slime/Normal/Base/Mouth/A". The kinds below are checked for face and crown parts.
        for (const char* vowel : {"A", "I", "U", "E", "O", "N"}) {
            EXPECT_TRUE(names.count(std::string("Slime/Normal/") + shape + "/Mouth/" + vowel)) << shape << " mouth " << vowel;
        }
    }
    // An empty list means the kind has no crown parts, so only its six face parts are checked.
    // Crovan has four, which makes 10 names in each of the five shapes.
    const std::map<std::string, std::vector<std::string>> crowns = {
        {"Fizzet", {"CrownBase", "CrownOrnament"}},
        {"Drossel", {}},
        {"Crovan", {"CrownBase", "CrownOrnament", "CrownSkullCap1", "CrownSkullCap2"}},
    };
    // Every kind in every shape, with its crown in each (a morphing slime stays itself).
    for (const auto& [kind, crown] : crowns) {
        for (const char* shape : {"Base", "Liquid", "Spine", "Square", "Circle"}) {
            const std::string drawing = "Slime/" + kind + "/" + shape + "/";
            for (const auto& part : face) EXPECT_TRUE(names.count(drawing + part)) << drawing << part;
            for (const auto& part : crown) EXPECT_TRUE(names.count(drawing + part)) << drawing << part;
        }
    }
}

TEST(BakedArt, TintedPartsAreWhiteAndEverySpriteHasATransparentBorder) {
    for (const AtlasSprite& s : Sprites()) {
        // The last 11 characters of the atlas name are cut off as its suffix and replaced by .png.
        // If that suffix changes length, this number must change with it, or the path will not
        // lead to the page.
        const fs::path texture = kBaked / "sprites" / (s.atlas.substr(0, s.atlas.size() - 11) + ".png");
        // Many sprites share a page, so each page is decoded once. References into a std::map stay
        // valid as it grows, which lets page refer to the cached image.
        static std::map<fs::path, Image> pages;
        if (!pages.count(texture)) pages.emplace(texture, Image::LoadPng(texture));
        const Image& page = pages.at(texture);
        EXPECT_LE(page.Width(), 4096);
        EXPECT_LE(page.Height(), 4096);
        // For a rectangle at y 10 with height 20, k = 1 and 2 test rows 9 and 8 above it and rows
        // 30 and 31 below it. Columns run from two left of the rectangle to two right of it in
        // steps of 3, so a sprite has to sit at least two pixels inside its page.
        for (int k = 1; k <= 2; ++k) {
            for (int x = s.rect.x - 2; x < s.rect.x + s.rect.w + 2; x += 3) {
                EXPECT_EQ(page.Pixel(x, s.rect.y - k)[3], 0) << s.name;
                EXPECT_EQ(page.Pixel(x, s.rect.y + s.rect.h - 1 + k)[3], 0) << s.name;
            }
        }
        // A tinted part must not carry colour of its own: every pixel is a grey.
        const bool tinted = s.name.starts_with("Slime/") && !s.name.ends_with("/Eyes") && !s.name.ends_with("/EyeOutline") &&
                            !s.name.ends_with("/Shine");
        if (!tinted) continue;
        // Looking at every second pixel both ways tests about a quarter of the picture.
        for (int y = 0; y < s.picture.Height(); y += 2) {
            for (int x = 0; x < s.picture.Width(); x += 2) {
                const std::uint8_t* p = s.picture.Pixel(x, y);
                // Pixels less than about half opaque are skipped, so a colour cast in a soft edge
                // does not count.
                if (p[3] < 128) continue;
                // The bytes are promoted to int, so the differences can be negative without
                // wrapping. A pixel of 200, 203, 200 gives 3 + 3 = 6 and passes; 200, 204, 200
                // gives 8 and fails. ASSERT stops the whole test at the first coloured pixel
                // instead of reporting thousands.
                ASSERT_LE(std::abs(p[0] - p[1]) + std::abs(p[1] - p[2]), 6) << s.name << " has colour at " << x << "," << y;
            }
        }
    }
}

TEST(BakedArt, ShellPicturesExist) {
    const std::set<std::string> names = SpriteNames();
    for (const char* name :
         {"Title/Background",   "Title/Logo",          "Title/PlayButton",    "Title/SettingsButton", "UI/Menu/MenuButton",
          "UI/Menu/Panel",      "UI/Menu/Entry",       "UI/Menu/EntryRandom", "UI/Menu/EntryTitle",   "UI/Menu/ArrowLeft",
          "UI/Menu/ArrowRight", "UI/Button/Close",     "UI/Button/Back",      "UI/Gate/Panel",        "UI/Gate/Star/Blue",
          "UI/Gate/Star/Pink",  "UI/Gate/Star/Yellow", "UI/Gate/Text/Blue",   "UI/Gate/Text/Pink",    "UI/Gate/Text/Yellow",
          "Curtain/Curtain",    "Curtain/Character",   "Curtain/TimeUp",      "UI/Timer/Off",         "UI/Timer/10",
          "UI/Timer/20",        "UI/Timer/30",         "UI/Timer/45",         "UI/Timer/60",          "UI/Timer/SelectionMark",
          "UI/Settings/Frame",  "UI/Settings/Header"}) {
        EXPECT_TRUE(names.count(name)) << name;
    }
}

TEST(BakedData, ColorTableHasEveryColourAndEveryDrawnPart) {
    const nlohmann::json doc = ReadJson(kSource / "data" / "SlimeColorSetData.asset.json");
    EXPECT_EQ(doc["class"], "Quibblo.Common.Slime.SlimeColorSetData");
    const auto table = LoadColorTable(kSource / "data" / "SlimeColorSetData.asset.json");
    // Equal sizes, together with the lookup of each name below, mean the table holds exactly these
    // colours and no extra one.
    EXPECT_EQ(table.size(), kColors.size());
    for (const auto& color : kColors) {
        // This has to be an ASSERT: the lines below call at() with the same name, which would
        // throw for a missing colour.
        ASSERT_TRUE(table.count(color)) << color;
        for (const char* part :
             {"Body", "CheekBase", "CheekLine", "Mouth", "CrownBase", "CrownOrnament", "CrownSkullCap1", "CrownSkullCap2"}) {
            // Crown parts are required for each colour, although not every kind wears a crown.
            EXPECT_TRUE(table.at(color).parts.count(part)) << color << " " << part;
        }
    }
    // Colours a child tells apart: no two body colours close together.
    for (size_t i = 0; i < kColors.size(); ++i) {
        // Starting at i + 1 compares each pair once and no colour with itself: 14 colours make 91
        // pairs.
        for (size_t j = i + 1; j < kColors.size(); ++j) {
            const auto& a = table.at(kColors[i]).parts.at("Body");
            const auto& b = table.at(kColors[j]).parts.at("Body");
            // Straight-line distance over the first three components. Two colours 0.1 apart in
            // each come to about 0.17 and pass; 0.05 apart in each comes to about 0.09 and fails.
            const double d = std::sqrt(std::pow(a[0] - b[0], 2) + std::pow(a[1] - b[1], 2) + std::pow(a[2] - b[2], 2));
            EXPECT_GT(d, 0.12) << kColors[i] << " and " << kColors[j] << " look alike";
        }
    }
}

TEST(BakedData, NameTableNamesEveryKindAndColourWithASpokenClip) {
    const nlohmann::json doc = ReadJson(kSource / "data" / "SlimeNameSetData.asset.json");
    EXPECT_EQ(doc["class"], "Quibblo.Common.Slime.SlimeNameSetData");
    // Collects the pairs the table names, so that the loops at the end can ask for all 4 x 14 =
    // 56. Entries may come in any order, and a repeated pair counts once.
    std::set<std::pair<std::string, std::string>> pairs;
    for (const auto& e : doc["fields"]["slimeNameList"]) {
        pairs.insert({e["type"].get<std::string>(), e["color"].get<std::string>()});
        EXPECT_FALSE(e["name"].get<std::string>().empty());
        // FindBakedClip returns an empty path when no file belongs to the address, so this ties
        // each table entry to a clip that was really baked.
        EXPECT_FALSE(FindBakedClip(kBaked / "audio", e["audioClipName"].get<std::string>()).empty()) << e["audioClipName"];
    }
    for (const auto& t : kTypes) {
        for (const auto& c : kColors) EXPECT_TRUE(pairs.count({t, c})) << t << " " << c;
    }
}

TEST(BakedAudio, EveryClipIsCleanPcmThatDoesNotClip) {
    int count = 0;
    for (const auto& e : fs::recursive_directory_iterator(kBaked / "audio")) {
        if (!IsBakedClipFile(e.path())) continue;
        ++count;
        const AudioClip clip = ReadBakedClip(e.path());
        const std::string name = fs::relative(e.path(), kBaked / "audio").string();
        EXPECT_EQ(clip.sampleRate, kSampleRate) << name;
        EXPECT_LT(PeakLevel(clip), 0.99f) << name;
        EXPECT_GT(clip.Frames(), 1000u) << name;
        // Clips of a minute or more are let off because music loops run straight from their end
        // into their start and need not be silent there; their seam has its own test below.
        if (clip.Seconds() < 60.0) {  // one-shots start and end silent (no click)
            EXPECT_LT(std::fabs(clip.samples.front()), 0.01f) << name;
            EXPECT_LT(std::fabs(clip.samples.back()), 0.01f) << name;
        }
    }
    // Without this count an empty directory would pass, as the loop would have nothing to check.
    EXPECT_GT(count, 150);
}

TEST(BakedAudio, HandbellsRingWithinOnePercentOfTheirNotes) {
    for (const char* note : {"C4", "D4", "E4", "F4", "G4", "A4", "B4", "C5"}) {
        const std::string address = std::string("Bell/") + note;
        const AudioClip clip = ReadBakedClip(FindBakedClip(kBaked / "audio", address));
        // The samples go to the pitch search as one plain signal, so interleaved stereo would give
        // a wrong answer.
        ASSERT_EQ(clip.channels, 1);
        const double expected = NoteFrequency(note);
        const double f = StrongestFrequency(clip.samples, clip.sampleRate, 150, 1200, 1.0);
        // One percent of A4 at 440 Hz is 4.4 Hz. Neighbouring semitones lie about six percent
        // apart, so a bell tuned to the wrong note cannot pass.
        EXPECT_NEAR(f, expected, expected * 0.01) << address;
    }
}

TEST(BakedAudio, EveryRecipeBakesItsClip) {
    int count = 0;
    for (const auto& e : fs::recursive_directory_iterator(kSource / "sound" / "effects")) {
        if (e.path().extension() != ".recipe") continue;
        ++count;
        // The address is the path below effects without its extension, so effects/A/b.recipe
        // becomes "A/b". generic_string keeps the slashes forward on every platform.
        const fs::path address = fs::relative(e.path(), kSource / "sound" / "effects").replace_extension("");
        EXPECT_FALSE(FindBakedClip(kBaked / "audio", address.generic_string()).empty()) << address;
    }
    EXPECT_GT(count, 0);
}

TEST(BakedAudio, MusicLoopsLastAMinuteAndJoinWithoutAClick) {
    for (const char* address : {"BGM_Top", "BGM_Game", "BGM_Game2"}) {
        // Music ships as Ogg Vorbis, which the game streams.
        const fs::path file = FindBakedClip(kBaked / "audio", address);
        EXPECT_EQ(file.extension(), ".ogg") << address;
        const AudioClip clip = ReadBakedClip(file);
        EXPECT_GE(clip.Seconds(), 60.0) << address;
        const size_t n = clip.Frames();
        for (int c = 0; c < clip.channels; ++c) {
            // Samples are interleaved by channel, so frame i of channel c lies at i * channels +
            // c. The seam is judged for each channel alone.
            const auto at = [&](size_t i) { return clip.samples[i * clip.channels + static_cast<size_t>(c)]; };
            double typical = 0.0;
            // Despite its name, typical ends up as the largest step between neighbouring frames in
            // the first and last 4410 frames, so the clip must be longer than that. If the largest
            // is 0.05, a seam from 0.30 to 0.34 passes and one from 0.30 to 0.40 fails.
            for (size_t i = 1; i < 4410; ++i) typical = std::max<double>(typical, std::fabs(at(i) - at(i - 1)));
            for (size_t i = n - 4410; i < n; ++i) typical = std::max<double>(typical, std::fabs(at(i) - at(i - 1)));
            EXPECT_LE(std::fabs(at(0) - at(n - 1)), typical) << address << " seam";
        }
    }
}

TEST(BakedAudio, KanaAndNamesAreAudibleSpeech) {
    const std::vector<std::string> kana = {"a",  "i",  "u",  "e",  "o",   "ka",  "ki", "ku", "ke", "ko", "sa", "shi",
                                           "su", "se", "so", "ta", "chi", "tsu", "te", "to", "na", "ni", "nu", "ne",
                                           "no", "ha", "hi", "fu", "he",  "ho",  "ma", "mi", "mu", "me", "mo", "ya",
                                           "yu", "yo", "ra", "ri", "ru",  "re",  "ro", "wa", "wo", "n"};
    // Guards the list above, so that a kana lost in an edit is noticed instead of going untested.
    ASSERT_EQ(kana.size(), 46u);
    std::vector<std::string> addresses;
    for (const auto& k : kana) addresses.push_back("Voice/Kana/" + k);
    for (const auto& c : kColors) addresses.push_back("Voice/Color/" + c);
    for (const auto& t : kTypes) addresses.push_back("Voice/Kind/" + t);
    for (const auto& t : kTypes) addresses.push_back("Voice/Slime/" + t + "/1");
    for (const auto& a : addresses) {
        const AudioClip clip = ReadBakedClip(FindBakedClip(kBaked / "audio", a));
        EXPECT_EQ(clip.channels, 1) << a;
        EXPECT_GE(clip.Seconds(), 0.12) << a;
        EXPECT_LE(clip.Seconds(), 2.5) << a;
        // The level is averaged over the clip, so a lone click in silence would not reach it.
        EXPECT_GT(RmsLevel(clip), 0.03) << a;  // voiced, not a hiss
    }
}
