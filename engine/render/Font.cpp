/*
 * Opens fonts, rasterises glyphs on demand and turns UTF-8 text into positioned glyphs. LayoutText
 * decodes the text, fetches each glyph through the font's cache, cuts the code points into lines,
 * then places them by alignment. One SDL_ttf handle serves all sizes of a font, so code that
 * measures or renders must switch it with UseSize first. Fonts opened by address are shared
 * through a static library state until it is cleared.
 */
#include "engine/render/Font.hpp"

#include <SDL_ttf.h>

#include <filesystem>

namespace puddle {

namespace {

void EnsureTtf() {
  if (TTF_WasInit() == 0 && TTF_Init() != 0)
    throw FontException(std::string("The font renderer cannot start: ") + TTF_GetError());
}

TTF_Font* AsTtf(void* f) { return static_cast<TTF_Font*>(f); }

}  // namespace

std::shared_ptr<Font> Font::Open(const std::string& path, int faceIndex) {
  if (!std::filesystem::is_regular_file(path)) throw FontException("Font '" + path + "' does not exist.");
  EnsureTtf();
  // The size is set per glyph request; 32 is only the opening size.
  TTF_Font* ttf = TTF_OpenFontIndex(path.c_str(), 32, faceIndex);
  if (ttf == nullptr) throw FontException("Font '" + path + "' cannot be opened: " + TTF_GetError());
  std::shared_ptr<Font> font(new Font());
  font->path_ = path;
  font->font_ = ttf;
  font->currentSize_ = 32;
  return font;
}

Font::~Font() {
  // After TTF_Quit the library is gone and closing a font is no longer valid, so the handle is
  // then left alone.
  if (font_ != nullptr && TTF_WasInit() != 0) TTF_CloseFont(AsTtf(font_));
}

void Font::UseSize(int pixelSize) {
  if (pixelSize == currentSize_) return;
  if (TTF_SetFontSize(AsTtf(font_), pixelSize) != 0)
    throw FontException("Font '" + path_ + "' cannot be sized to " + std::to_string(pixelSize) + ": " + TTF_GetError());
  currentSize_ = pixelSize;
}

int Font::Ascent(int pixelSize) {
  auto it = metrics_.find(pixelSize);
  if (it == metrics_.end()) {
    UseSize(pixelSize);
    it = metrics_.emplace(pixelSize, std::make_pair(TTF_FontAscent(AsTtf(font_)), TTF_FontLineSkip(AsTtf(font_)))).first;
  }
  return it->second.first;
}

int Font::LineHeight(int pixelSize) {
  // Called for its side effect: it puts the entry for this size into metrics_, which operator[]
  // would otherwise create as zeros.
  Ascent(pixelSize);
  return metrics_[pixelSize].second;
}

bool Font::Provides(char32_t codePoint) const {
  TTF_Font* ttf = AsTtf(font_);
  return codePoint > 0xffff ? TTF_GlyphIsProvided32(ttf, codePoint) != 0
                            : TTF_GlyphIsProvided(ttf, static_cast<Uint16>(codePoint)) != 0;
}

const Font::Glyph& Font::GetGlyph(char32_t codePoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 1000);
  auto key = std::make_pair(pixelSize, codePoint);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  UseSize(pixelSize);
  TTF_Font* ttf = AsTtf(font_);
  if (!Provides(codePoint)) {
    if (codePoint == U'?') throw FontException("Font '" + path_ + "' has no glyphs.");
    // The recursion is one level deep, since a missing '?' throws above. The copy is stored under
    // the missing code point's own key, so later requests find it directly.
    const Glyph& fallback = GetGlyph(U'?', pixelSize);
    return glyphs_.emplace(key, fallback).first->second;
  }
  Glyph glyph;
  int minx, maxx, miny, maxy, advance;
  if (TTF_GlyphMetrics32(ttf, codePoint, &minx, &maxx, &miny, &maxy, &advance) == 0) glyph.advance = advance;
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(ttf, codePoint, SDL_Color{255, 255, 255, 255});
  // A glyph that cannot be rendered is cached with no bitmap and keeps its advance, so the text
  // still leaves room for it.
  if (surface != nullptr) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (rgba != nullptr) {
      Bitmap image(rgba->w, rgba->h);
      for (int y = 0; y < rgba->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) image.At(x, y) = row[x];
      }
      SDL_FreeSurface(rgba);
      glyph.bitmap = RasterTexture::FromStraight(image);
    }
  }
  return glyphs_.emplace(key, std::move(glyph)).first->second;
}

namespace {
struct FontLibraryState {
  std::map<std::string, std::string> names{{"NotoSansCJK", kDefaultFontPath}, {"NotoSansCJKBold", kBoldFontPath}};
  std::map<std::string, std::shared_ptr<Font>> open;
};
FontLibraryState& OpenFontLibrary() {
  static FontLibraryState state;
  return state;
}
}  // namespace

// A font already open under this name stays in use until Clear, because Get looks at the open
// fonts first.
void FontLibrary::Register(const std::string& name, const std::string& path) { OpenFontLibrary().names[name] = path; }

std::shared_ptr<Font> FontLibrary::Get(const std::string& address) {
  FontLibraryState& lib = OpenFontLibrary();
  std::string key = address.empty() ? "NotoSansCJK" : address;
  if (auto it = lib.open.find(key); it != lib.open.end()) return it->second;
  std::string path = key;
  if (auto it = lib.names.find(key); it != lib.names.end()) path = it->second;
  else if (!std::filesystem::is_regular_file(path))
    throw FontException("Font '" + key + "' is neither a known font name nor a font file.");
  std::shared_ptr<Font> font = Font::Open(path);
  lib.open[key] = font;
  return font;
}

// Callers that hold a shared_ptr keep their font alive; the registered names stay.
void FontLibrary::Clear() { OpenFontLibrary().open.clear(); }

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      out.push_back(byte);
      ++i;
      continue;
    }
    int extra;
    char32_t cp;
    if ((byte >> 5) == 0x6) {
      extra = 1;
      cp = byte & 0x1f;
    } else if ((byte >> 4) == 0xe) {
      extra = 2;
      cp = byte & 0x0f;
    } else if ((byte >> 3) == 0x1e) {
      extra = 3;
      cp = byte & 0x07;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The last continuation byte, at i + extra, must lie inside the text. For E3 81 82 the lead
    // gives 3, then (3 << 6) | 1 = 0xC1, then (0xC1 << 6) | 2 = 0x3042.
    bool ok = i + extra < n;
    for (int k = 1; ok && k <= extra; ++k) {
      auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xc0) != 0x80) ok = false;
      else cp = (cp << 6) | (c & 0x3f);
    }
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms as well as surrogates: C0 80 decodes to 0, below the 0x80 minimum for
    // two bytes.
    if (!ok || cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
      out.push_back(U'\uFFFD');
      // Only the lead byte is skipped, so a valid character right after a broken sequence is still
      // read.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

namespace {

bool IsWide(char32_t c) { return c >= 0x2e80; }
// Japanese punctuation that must not start a line.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kChars = U"、。，．・：；？！ー」』）〕］｝〉》ぁぃぅぇぉっゃゅょァィゥェォッャュョ!?,.)";
  return kChars.find(c) != std::u32string_view::npos;
}

struct TextLine {
  size_t begin, end;  // code point range, without the break's spaces
  float width;
};

}  // namespace

std::vector<PlacedGlyph> LayoutText(Font& font, std::string_view text, float boxWidth, float boxHeight,
                                    const TextLayoutSettings& settings) {
  const std::u32string cps = DecodeUtf8(text);
  const int size = std::clamp(settings.pixelSize, 1, 1000);
  // Pointers into the cache hold while more glyphs are added, because std::map never moves its
  // nodes. Line breaks keep null.
  std::vector<const Font::Glyph*> glyphs(cps.size(), nullptr);
  for (size_t i = 0; i < cps.size(); ++i)
    if (cps[i] != U'\n' && cps[i] != U'\r') glyphs[i] = &font.GetGlyph(cps[i], size);

  std::vector<TextLine> lines;
  size_t start = 0;
  float width = 0;
  size_t lastBreak = std::string::npos;  // index where a new line may start
  float widthAtBreak = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    char32_t c = cps[i];
    if (c == U'\n') {
      lines.push_back({start, i, width});
      start = i + 1;
      width = 0;
      lastBreak = std::string::npos;
      continue;
    }
    if (c == U'\r') continue;
    float advance = static_cast<float>(glyphs[i]->advance);
    // A line may break before a space, or next to a wide character unless c must not start a line.
    if (i > start && (c == U' ' || ((IsWide(c) || IsWide(cps[i - 1])) && !NoBreakBefore(c)))) {
      lastBreak = i;
      widthAtBreak = width;
    }
    // Spaces never trigger a wrap; they may hang over the edge and are trimmed later. The i >
    // start test leaves at least one character on each wrapped line, even in a box narrower than a
    // glyph.
    if (settings.wrap && width + advance > boxWidth && i > start && c != U' ') {
      // With no break point the line is cut right before the character that does not fit. For "ab
      // cd" with advances of 10 and a box of 35, index 3 overflows at 40, so the line ends at
      // index 2 with width 20 and the next starts at 3.
      size_t breakAt = lastBreak != std::string::npos && lastBreak > start ? lastBreak : i;
      float lineWidth = breakAt == lastBreak ? widthAtBreak : width;
      lines.push_back({start, breakAt, lineWidth});
      start = breakAt;
      while (start < cps.size() && cps[start] == U' ') ++start;
      width = 0;
      // Characters between the break and i move to the new line, so their widths are summed again.
      for (size_t k = start; k < i; ++k) width += glyphs[k] ? static_cast<float>(glyphs[k]->advance) : 0.0f;
      lastBreak = std::string::npos;
      if (c == U' ' && start > i) continue;
    }
    width += advance;
  }
  // Added even when empty, so lines.size() - 1 below cannot wrap around.
  lines.push_back({start, cps.size(), width});

  // Trailing spaces do not count for alignment.
  for (TextLine& line : lines)
    while (line.end > line.begin && cps[line.end - 1] == U' ') {
      --line.end;
      line.width -= static_cast<float>(glyphs[line.end]->advance);
    }

  const float lineHeight = static_cast<float>(font.LineHeight(size)) * settings.lineSpacing;
  const float total = lineHeight * static_cast<float>(lines.size() - 1) + static_cast<float>(font.LineHeight(size));
  const int a = static_cast<int>(settings.alignment);
  // The anchors run row by row: MiddleRight is 5, giving column 2 and row 1.
  const int column = a % 3, row = a / 3;
  float top = row == 0 ? 0.0f : row == 1 ? (boxHeight - total) * 0.5f : boxHeight - total;
  std::vector<PlacedGlyph> placed;
  placed.reserve(cps.size());
  for (size_t l = 0; l < lines.size(); ++l) {
    const TextLine& line = lines[l];
    float x = column == 0 ? 0.0f : column == 1 ? (boxWidth - line.width) * 0.5f : boxWidth - line.width;
    float y = top + lineHeight * static_cast<float>(l);
    for (size_t i = line.begin; i < line.end; ++i) {
      if (glyphs[i] == nullptr) continue;
      if (!glyphs[i]->bitmap.texels.empty()) placed.push_back({glyphs[i], std::round(x), std::round(y)});
      x += static_cast<float>(glyphs[i]->advance);
    }
  }
  return placed;
}

}  // namespace puddle
