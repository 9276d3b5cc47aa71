/*
 * Decodes UTF-8 into code points and draws their glyphs with stb_truetype at a pen that moves
 * along the baseline. Measure and Draw use the same scale and round each advance alike, so Measure
 * predicts the width that Draw returns. The font bytes stay in the object for its whole life,
 * because the stb font info refers into them on each call.
 */
#include "tools/bake/art/TextRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "tools/bake/common/BakeError.hpp"
#include "tools/bake/common/Files.hpp"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace slime::bake {

struct TextRenderer::Font {
    stbtt_fontinfo info;
};

namespace {

// A byte that starts no known sequence, or a sequence cut short by the end of the text, yields '?'
// and moves on by one byte, so the loop cannot stall.
std::vector<int> DecodeUtf8(const std::string& text) {
    std::vector<int> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int cp = '?';
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < text.size()) {
            cp = ((c & 0x1f) << 6) | (text[i + 1] & 0x3f);
            len = 2;
        } else if ((c >> 4) == 0xe && i + 2 < text.size()) {
            // The bytes E3 81 82 contribute 3, 1 and 2, which combine to 0x3042.
            cp = ((c & 0x0f) << 12) | ((text[i + 1] & 0x3f) << 6) | (text[i + 2] & 0x3f);
            len = 3;
        } else if ((c >> 3) == 0x1e && i + 3 < text.size()) {
            cp = ((c & 0x07) << 18) | ((text[i + 1] & 0x3f) << 12) | ((text[i + 2] & 0x3f) << 6) | (text[i + 3] & 0x3f);
            len = 4;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

}  // namespace

std::filesystem::path DefaultFontFile() {
    // The order is the preference: Regular is used only when Bold is absent.
    for (const char* candidate :
         {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"}) {
        if (std::filesystem::exists(candidate)) return candidate;
    }
    throw BakeError("no Noto CJK font found (Debian package fonts-noto-cjk)");
}

TextRenderer::TextRenderer(const std::filesystem::path& fontFile) : data_(ReadBinaryFile(fontFile)), font_(new Font) {
    const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font_->info, data_.data(), offset)) {
        // A destructor does not run when its constructor throws, so the font is released by hand.
        delete font_;
        throw BakeError("cannot read font " + fontFile.string());
    }
}

TextRenderer::~TextRenderer() { delete font_; }

int TextRenderer::Measure(const std::string& text, float pixelHeight) const {
    const float scale = stbtt_ScaleForPixelHeight(&font_->info, pixelHeight);
    int width = 0;
    for (int cp : DecodeUtf8(text)) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&font_->info, cp, &advance, &lsb);
        // Each advance is rounded by itself to keep the pen on whole pixels: three advances of
        // 10.3 add up to 30, not 31.
        width += static_cast<int>(std::lround(advance * scale));
    }
    return width;
}

int TextRenderer::Draw(Image& image, int x, int y, const std::string& text, float pixelHeight, const std::uint8_t rgb[3]) const {
    const float scale = stbtt_ScaleForPixelHeight(&font_->info, pixelHeight);
    int penX = x;
    for (int cp : DecodeUtf8(text)) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&font_->info, cp, &advance, &lsb);
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* bitmap = stbtt_GetCodepointBitmap(&font_->info, scale, scale, cp, &w, &h, &xoff, &yoff);
        // Glyphs without an outline, such as a space, have no bitmap but still move the pen below.
        if (bitmap != nullptr) {
            Image glyph(w, h);
            for (int gy = 0; gy < h; ++gy) {
                for (int gx = 0; gx < w; ++gx) {
                    std::uint8_t* p = glyph.Pixel(gx, gy);
                    p[0] = rgb[0];
                    p[1] = rgb[1];
                    p[2] = rgb[2];
                    // The bitmap holds one coverage byte per pixel, which serves as alpha so that
                    // glyph edges blend smoothly.
                    p[3] = bitmap[gy * w + gx];
                }
            }
            const float white[4] = {1, 1, 1, 1};
            image.Composite(glyph, penX + xoff, y + yoff, white);
            stbtt_FreeBitmap(bitmap, nullptr);
        }
        penX += static_cast<int>(std::lround(advance * scale));
    }
    return penX - x;
}

}  // namespace slime::bake
