#pragma once
// Fonts through SDL_ttf: glyphs are rasterised once per pixel size and kept, and text is laid out
// into lines (wrapping, alignment) as placed glyphs the rasterizer draws like small sprites.
#include "engine/core/Enum.hpp"
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Raster.hpp"

namespace puddle {

class FontException : public ContentException {
 public:
  using ContentException::ContentException;
};

// The system's CJK font (Debian's fonts-noto-cjk): the default until the content registers fonts
// of its own ("fonts" in app.json, see RegisterContentFonts).
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// Its bold face (the same package), by the name "NotoSansCJKBold": big characters a child reads.
inline constexpr const char* kBoldFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

class Font {
 public:
  struct Glyph {
    RasterTexture bitmap;  // white, premultiplied; a cell of the line's height
    int advance = 0;       // pixels to the next pen position
  };

  // Opens a font file (face `faceIndex` of a collection). Throws FontException naming the path.
  static std::shared_ptr<Font> Open(const std::string& path, int faceIndex = 0);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Path() const { return path_; }
  // Whether the font has a glyph of its own for the code point.
  bool Provides(char32_t codePoint) const;
  // The glyph of a code point at a pixel size; a code point the font lacks gives its "?" glyph.
  const Glyph& GetGlyph(char32_t codePoint, int pixelSize);
  int Ascent(int pixelSize);
  int LineHeight(int pixelSize);
  size_t CachedGlyphCount() const { return glyphs_.size(); }

 private:
  Font() = default;
  void UseSize(int pixelSize);

  std::string path_;
  void* font_ = nullptr;  // TTF_Font
  int currentSize_ = 0;
  std::map<std::pair<int, char32_t>, Glyph> glyphs_;
  std::unordered_map<int, std::pair<int, int>> metrics_;  // size -> (ascent, line height)
};

// Fonts by address: a registered name, or a font file's path. The empty address is the CJK font.
class FontLibrary {
 public:
  static void Register(const std::string& name, const std::string& path);
  // Opens once and keeps the font; throws FontException naming the address when it is unknown.
  static std::shared_ptr<Font> Get(const std::string& address);
  static void Clear();
};

// UTF-8 to code points; malformed bytes become U+FFFD instead of failing.
std::u32string DecodeUtf8(std::string_view text);

PUDDLE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter,
            LowerRight)

struct PlacedGlyph {
  const Font::Glyph* glyph;
  float x, y;  // top-left of the glyph's cell, in pixels from the box's top-left (y down)
};

struct TextLayoutSettings {
  int pixelSize = 32;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;          // break lines that are wider than the box
  float lineSpacing = 1.0f;  // multiple of the font's line height
};

// Lays out `text` in a box of `boxWidth` × `boxHeight` pixels. Glyph pointers stay valid while the
// font lives (the cache only grows).
std::vector<PlacedGlyph> LayoutText(Font& font, std::string_view text, float boxWidth, float boxHeight,
                                    const TextLayoutSettings& settings);

}  // namespace puddle
