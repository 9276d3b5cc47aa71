/*
 * Opens the default font and checks glyph drawing and caching, UTF-8 decoding and the placing of
 * text in a box. The glyph and layout tests share one font, so its cache may already hold glyphs
 * when a test starts.
 */
#include "engine/render/Font.hpp"

#include <gtest/gtest.h>

namespace puddle {
namespace font_test {

std::shared_ptr<Font> CjkFont() {
  static std::shared_ptr<Font> font = Font::Open(kDefaultFontPath);
  return font;
}

TEST(Font, MissingFontNamesItsPath) {
  try {
    Font::Open("/no/such/font.ttc");
    FAIL();
  } catch (const FontException& e) {
    EXPECT_NE(std::string(e.what()).find("/no/such/font.ttc"), std::string::npos);
  }
}

TEST(Font, JapaneseGlyphsHaveInkAndAreCached) {
  Font& font = *CjkFont();
  const Font::Glyph& a = font.GetGlyph(U'あ', 40);
  int ink = 0;
  for (uint32_t t : a.bitmap.texels) ink += (t >> 24) > 128;
  EXPECT_GT(ink, 50);
  EXPECT_GT(a.advance, 30);
  // Taken after the first request and compared with itself later, because the shared font may hold
  // other glyphs.
  size_t cached = font.CachedGlyphCount();
  EXPECT_EQ(&font.GetGlyph(U'あ', 40), &a);
  EXPECT_EQ(font.CachedGlyphCount(), cached);
}

TEST(Font, DecodeUtf8ReplacesMalformedBytes) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  // The literal with \xff is split because a hex escape would take the following b as another
  // digit. Each rejected byte here gives its own U+FFFD, so two bad bytes give two.
  const Case cases[] = {
      {"abc", U"abc"},
      {"スライム", U"スライム"},
      {"a\xff"
       "b",
       U"a\uFFFD"
       "b"},
      {"\xe3\x81", U"\uFFFD\uFFFD"},  // cut short
      {"\xc0\x80", U"\uFFFD\uFFFD"},  // overlong
      {"\xf0\x9f\x98\x80", U"\U0001F600"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

TEST(Font, LayoutAlignsAndWraps) {
  Font& font = *CjkFont();
  TextLayoutSettings s;
  s.pixelSize = 32;
  s.alignment = TextAnchor::MiddleCenter;
  auto centred = LayoutText(font, "あいう", 400, 200, s);
  ASSERT_EQ(centred.size(), 3u);
  float left = centred.front().x;
  float right = centred.back().x + static_cast<float>(centred.back().glyph->advance);
  // Centred text leaves equal margins: left is the space before it, 400 - right the space after,
  // within two pixels.
  EXPECT_NEAR(left, 400 - right, 2.0f);
  EXPECT_GT(centred.front().y, 40);

  s.alignment = TextAnchor::UpperLeft;
  auto wrapped = LayoutText(font, "あいうえおかきくけこ", 100, 400, s);
  ASSERT_EQ(wrapped.size(), 10u);
  EXPECT_EQ(wrapped.front().x, 0);
  EXPECT_GT(wrapped.back().y, wrapped.front().y);
  for (const PlacedGlyph& g : wrapped) EXPECT_LE(g.x + static_cast<float>(g.glyph->advance), 101.0f);

  // Words stay whole; the break falls at the space.
  auto words = LayoutText(font, "hello world", 120, 400, s);
  // Eleven characters give ten glyphs, as the space places none; index 5 is therefore the w.
  ASSERT_EQ(words.size(), 10u);
  EXPECT_EQ(words[4].y, words[0].y);
  EXPECT_GT(words[5].y, words[0].y);
  EXPECT_EQ(words[5].x, 0);

  s.wrap = false;
  auto oneLine = LayoutText(font, "あいうえおかきくけこ", 100, 400, s);
  for (const PlacedGlyph& g : oneLine) EXPECT_EQ(g.y, oneLine.front().y);
}

}  // namespace font_test
}  // namespace puddle
