/*
 * Feeds small in-memory inputs to the two sources of speech lines, the tab-separated list and the
 * JSON name table, and checks the entries or the error they give. The second argument is a label
 * only; no file is opened, and the list parser puts it with a line number into its messages.
 */
#include <gtest/gtest.h>

#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/speech/Speech.hpp"

using namespace slime::bake;

TEST(SpeechList, ReadsLinesWithSettings) {
    const auto lines = ParseSpeechList(
        "# comment\nVoice/Kana/a\tあ\r\n\nVoice/Slime/Normal/1\tぷるん\tpitch=80\tspeed=170\tshift=1.3\n", "v.tsv");
    // Five input lines give two entries: the comment and the empty line add none, and the CRLF
    // ending leaves no "\r" in the first text.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "あ");
    // The first line has no pitch setting, so 50 is the default.
    EXPECT_EQ(lines[0].pitch, 50);
    EXPECT_EQ(lines[1].pitch, 80);
    EXPECT_EQ(lines[1].speed, 170);
    EXPECT_DOUBLE_EQ(lines[1].shift, 1.3);
}

TEST(SpeechList, RejectsBadLinesNamingThem) {
    // Each pair holds an input and a fragment of its message. Lines count from 1, so a repeated
    // address is reported at its second use, v.tsv:2.
    const std::pair<const char*, const char*> cases[] = {
        {"Voice/a\n", "v.tsv:1: expected address<TAB>text"},
        {"../../etc/x\tあ\n", "not a valid address"},
        {"Voice/a\tあ\nVoice/a\tい\n", "v.tsv:2: address 'Voice/a' listed twice"},
        {"Voice/a\tあ\tvolume=3\n", "unknown setting 'volume'"},
        {"Voice/a\tあ\tpitch=high\n", "is not a number"},
        {"Voice/a\tあ\tshift=5\n", "shift 0.5..2"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            ParseSpeechList(text, "v.tsv");
            ADD_FAILURE() << text;
        } catch (const BakeError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

TEST(SpeechList, NameTableGivesOneLinePerSpokenName) {
    const auto lines = SpeechLinesFromNameTable(R"({"class":"Quibblo.Common.Slime.SlimeNameSetData","fields":{"slimeNameList":[
        {"type":"Normal","color":"Red","audioClipName":"Voice/Name/Normal/Red","name":"あかスライム"},
        {"type":"Normal","color":"Red","audioClipName":"Voice/Name/Normal/Red","name":"あかスライム"},
        {"type":"Fizzet","color":"Red","audioClipName":"Voice/Name/Fizzet/Red","name":"あかフィゼット"}]}})",
                                                "names.json");
    // The two identical Red entries collapse into one line, so three entries give two.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].address, "Voice/Name/Fizzet/Red");
    EXPECT_EQ(lines[1].text, "あかフィゼット");
    EXPECT_THROW(SpeechLinesFromNameTable(R"({"fields":{}})", "names.json"), BakeError);
    EXPECT_THROW(SpeechLinesFromNameTable(R"({"fields":{"slimeNameList":[{"audioClipName":"../x","name":"a"}]}})", "n.json"),
                 BakeError);
}
