#include "engine/render/RasterSpans.hpp"

#include <atomic>
#include <algorithm>
#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace puddle::raster_spans {

namespace {

// kRow: the span runs along one texel row (an upright quad), so the row work is done once.
template <bool kBilinear, bool kTinted, bool kClamp, bool kRow>
void DrawSpanPortable(uint32_t* dst, int count, int32_t s, int32_t t, int32_t ds, int32_t dt, const SpanSetup& setup) {
  const uint32_t* texels = setup.tex->texels.data();
  const int pitch = setup.tex->width;
  const int xlo = setup.src.x, xhi = setup.src.XMax() - 1;
  const int ylo = setup.src.y, yhi = setup.src.YMax() - 1;
  const uint32_t* rowTop = nullptr;
  const uint32_t* rowBottom = nullptr;
  uint32_t rowFy = 0;
  if constexpr (kRow) {
    int y0 = t >> 16, y1 = y0 + 1;
    if constexpr (kClamp) {
      y0 = ClampTexelIndex(y0, ylo, yhi);
      y1 = ClampTexelIndex(y1, ylo, yhi);
    }
    if constexpr (!kBilinear) y1 = y0;
    rowTop = texels + static_cast<ptrdiff_t>(y0) * pitch;
    rowBottom = texels + static_cast<ptrdiff_t>(y1) * pitch;
    rowFy = (static_cast<uint32_t>(t) >> 8) & 0xff;
  }
  for (int i = 0; i < count; ++i, s += ds, t += dt) {
    uint32_t texel;
    if constexpr (kBilinear) {
      int x0 = s >> 16;
      uint32_t fx = (static_cast<uint32_t>(s) >> 8) & 0xff;
      int x1 = x0 + 1;
      const uint32_t* r0;
      const uint32_t* r1;
      uint32_t fy;
      if constexpr (kRow) {
        r0 = rowTop;
        r1 = rowBottom;
        fy = rowFy;
      } else {
        int y0 = t >> 16, y1 = y0 + 1;
        if constexpr (kClamp) {
          y0 = ClampTexelIndex(y0, ylo, yhi);
          y1 = ClampTexelIndex(y1, ylo, yhi);
        }
        r0 = texels + static_cast<ptrdiff_t>(y0) * pitch;
        r1 = texels + static_cast<ptrdiff_t>(y1) * pitch;
        fy = (static_cast<uint32_t>(t) >> 8) & 0xff;
      }
      if constexpr (kClamp) {
        x0 = ClampTexelIndex(x0, xlo, xhi);
        x1 = ClampTexelIndex(x1, xlo, xhi);
      }
      uint32_t a = r0[x0], b = r0[x1], c = r1[x0], d = r1[x1];
      if ((a | b | c | d) == 0) continue;  // fully transparent neighbourhood
      // Flat-coloured art has large areas of equal texels; no need to interpolate there.
      texel = (a == b && a == c && a == d) ? a : Lerp2(Lerp2(a, b, fx), Lerp2(c, d, fx), fy);
    } else {
      int x = s >> 16;
      if constexpr (kClamp) x = ClampTexelIndex(x, xlo, xhi);
      if constexpr (kRow) {
        texel = rowTop[x];
      } else {
        int y = t >> 16;
        if constexpr (kClamp) y = ClampTexelIndex(y, ylo, yhi);
        texel = texels[static_cast<ptrdiff_t>(y) * pitch + x];
      }
    }
    if constexpr (kTinted) texel = TintPixel(texel, setup.tint);
    if ((texel >> 24) == 0) continue;
    dst[i] = BlendOver(texel, dst[i]);
  }
}

// Upright bilinear spans (backgrounds, most sprites): the span stays between two texel rows, so
// the rows are blended vertically once per texel, then each pixel blends two neighbours of that
// blended row across. Every kernel blends in this order, so any part of a span gives the same bytes.
struct RowBlend {
  const uint32_t* top;
  const uint32_t* bottom;
  uint32_t fy;
  int lo = 0, hi = -1;  // texel columns held in `blended`
  const uint32_t* blended = nullptr;

  uint32_t At(int x) const {
    if (x >= lo && x <= hi) return blended[x - lo];
    return Lerp2(top[x], bottom[x], fy);  // spans that shrink a picture a lot blend only what they use
  }
};

std::vector<uint32_t>& RowBuffer() {
  thread_local std::vector<uint32_t> buffer;
  return buffer;
}

template <bool kClamp>
RowBlend SetUpRow(int count, int32_t s, int32_t t, int32_t ds, const SpanSetup& setup) {
  const uint32_t* texels = setup.tex->texels.data();
  const int pitch = setup.tex->width;
  const int xlo = setup.src.x, xhi = setup.src.XMax() - 1;
  const int ylo = setup.src.y, yhi = setup.src.YMax() - 1;
  int y0 = t >> 16, y1 = y0 + 1;
  if constexpr (kClamp) {
    y0 = ClampTexelIndex(y0, ylo, yhi);
    y1 = ClampTexelIndex(y1, ylo, yhi);
  }
  RowBlend row{texels + static_cast<ptrdiff_t>(y0) * pitch, texels + static_cast<ptrdiff_t>(y1) * pitch,
               (static_cast<uint32_t>(t) >> 8) & 0xff};
  const int first = s >> 16;
  const int last = static_cast<int>((static_cast<int64_t>(s) + static_cast<int64_t>(ds) * (count - 1)) >> 16);
  int lo = std::min(first, last), hi = std::max(first, last) + 1;
  if constexpr (kClamp) {
    lo = ClampTexelIndex(lo, xlo, xhi);
    hi = ClampTexelIndex(hi, xlo, xhi);
  }
  if (hi - lo + 1 <= 2 * count + 8) {
    row.lo = lo;
    row.hi = hi;
  }
  return row;
}

// A texel row blended with the one below by weight 0 is that row: nothing to blend.
bool RowNeedsNoBlend(RowBlend& row) {
  if (row.fy != 0 || row.hi < row.lo) return false;
  row.blended = row.top + row.lo;
  return true;
}

void BlendRowsPortable(RowBlend& row) {
  if (row.hi < row.lo || RowNeedsNoBlend(row)) return;
  std::vector<uint32_t>& buffer = RowBuffer();
  buffer.resize(static_cast<size_t>(row.hi - row.lo + 1));
  for (int x = row.lo; x <= row.hi; ++x) buffer[static_cast<size_t>(x - row.lo)] = Lerp2(row.top[x], row.bottom[x], row.fy);
  row.blended = buffer.data();
}

template <bool kTinted, bool kClamp>
void DrawRowSpanPortable(uint32_t* dst, int count, int32_t s, int32_t t, int32_t ds, int32_t, const SpanSetup& setup) {
  RowBlend row = SetUpRow<kClamp>(count, s, t, ds, setup);
  BlendRowsPortable(row);
  const int xlo = setup.src.x, xhi = setup.src.XMax() - 1;
  for (int i = 0; i < count; ++i, s += ds) {
    int x0 = s >> 16, x1 = x0 + 1;
    if constexpr (kClamp) {
      x0 = ClampTexelIndex(x0, xlo, xhi);
      x1 = ClampTexelIndex(x1, xlo, xhi);
    }
    const uint32_t a = row.At(x0), b = row.At(x1);
    if ((a | b) == 0) continue;
    uint32_t texel = a == b ? a : Lerp2(a, b, (static_cast<uint32_t>(s) >> 8) & 0xff);
    if constexpr (kTinted) texel = TintPixel(texel, setup.tint);
    if ((texel >> 24) == 0) continue;
    dst[i] = BlendOver(texel, dst[i]);
  }
}

void BlendSolidPortable(uint32_t* dst, int count, uint32_t color) {
  if ((color >> 24) == 255) {
    std::fill(dst, dst + count, color);
    return;
  }
  for (int i = 0; i < count; ++i) dst[i] = BlendOver(color, dst[i]);
}

#if defined(__SSE2__)

// Four channels of two pixels as 16-bit lanes: pixel 0 in lanes 0..3, pixel 1 in lanes 4..7.
inline __m128i Widen2(uint32_t p0, uint32_t p1) {
  return _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(p1), static_cast<int>(p0)), _mm_setzero_si128());
}

// Every lane times the other's lane / 255, rounded as Mul255 does (exact in 16 bits).
inline __m128i Mul255x(__m128i v, __m128i w) {
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, w), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// The bilinear texel of one pixel as four 32-bit lanes, as Lerp2(Lerp2(a, b, fx), Lerp2(c, d, fx), fy) does.
inline __m128i Bilinear1(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t fx, uint32_t fy) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i wx = _mm_set1_epi32(static_cast<int>((fx << 16) | (256 - fx)));
  // Lanes [a.c, b.c] per channel: one multiply-add per channel gives a * (256 - fx) + b * fx.
  __m128i ab =
      _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b))), zero);
  __m128i cd =
      _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c)), _mm_cvtsi32_si128(static_cast<int>(d))), zero);
  __m128i top = _mm_srli_epi32(_mm_madd_epi16(ab, wx), 8);
  __m128i bottom = _mm_srli_epi32(_mm_madd_epi16(cd, wx), 8);
  const __m128i wy = _mm_set1_epi32(static_cast<int>((fy << 16) | (256 - fy)));
  return _mm_srli_epi32(_mm_madd_epi16(_mm_or_si128(top, _mm_slli_epi32(bottom, 16)), wy), 8);
}

template <bool kBilinear, bool kTinted, bool kClamp, bool kRow>
void DrawSpanSse2(uint32_t* dst, int count, int32_t s, int32_t t, int32_t ds, int32_t dt, const SpanSetup& setup) {
  const uint32_t* texels = setup.tex->texels.data();
  const int pitch = setup.tex->width;
  const int xlo = setup.src.x, xhi = setup.src.XMax() - 1;
  const int ylo = setup.src.y, yhi = setup.src.YMax() - 1;
  const uint32_t* rowTop = nullptr;
  const uint32_t* rowBottom = nullptr;
  uint32_t rowFy = 0;
  if constexpr (kRow) {
    int y0 = t >> 16, y1 = y0 + 1;
    if constexpr (kClamp) {
      y0 = ClampTexelIndex(y0, ylo, yhi);
      y1 = ClampTexelIndex(y1, ylo, yhi);
    }
    if constexpr (!kBilinear) y1 = y0;
    rowTop = texels + static_cast<ptrdiff_t>(y0) * pitch;
    rowBottom = texels + static_cast<ptrdiff_t>(y1) * pitch;
    rowFy = (static_cast<uint32_t>(t) >> 8) & 0xff;
  }
  // One pixel's texel (bilinear: its four neighbours and weights), as the portable kernel finds it.
  struct Sample {
    uint32_t a, b, c, d, fx, fy;
  };
  auto sample = [&](int32_t si, int32_t ti) {
    Sample out{};
    if constexpr (kBilinear) {
      int x0 = si >> 16, x1 = x0 + 1;
      out.fx = (static_cast<uint32_t>(si) >> 8) & 0xff;
      const uint32_t* r0;
      const uint32_t* r1;
      if constexpr (kRow) {
        r0 = rowTop;
        r1 = rowBottom;
        out.fy = rowFy;
      } else {
        int y0 = ti >> 16, y1 = y0 + 1;
        if constexpr (kClamp) {
          y0 = ClampTexelIndex(y0, ylo, yhi);
          y1 = ClampTexelIndex(y1, ylo, yhi);
        }
        r0 = texels + static_cast<ptrdiff_t>(y0) * pitch;
        r1 = texels + static_cast<ptrdiff_t>(y1) * pitch;
        out.fy = (static_cast<uint32_t>(ti) >> 8) & 0xff;
      }
      if constexpr (kClamp) {
        x0 = ClampTexelIndex(x0, xlo, xhi);
        x1 = ClampTexelIndex(x1, xlo, xhi);
      }
      out.a = r0[x0];
      out.b = r0[x1];
      out.c = r1[x0];
      out.d = r1[x1];
    } else {
      int x = si >> 16;
      if constexpr (kClamp) x = ClampTexelIndex(x, xlo, xhi);
      if constexpr (kRow) {
        out.a = rowTop[x];
      } else {
        int y = ti >> 16;
        if constexpr (kClamp) y = ClampTexelIndex(y, ylo, yhi);
        out.a = texels[static_cast<ptrdiff_t>(y) * pitch + x];
      }
    }
    return out;
  };
  const __m128i tint = Widen2(setup.tint, setup.tint);
  const __m128i opaque = _mm_set1_epi16(255);
  int i = 0;
  for (; i + 2 <= count; i += 2, s += 2 * ds, t += 2 * dt) {
    const Sample p0 = sample(s, t), p1 = sample(s + ds, t + dt);
    __m128i texel;
    if constexpr (kBilinear) {
      if ((p0.a | p0.b | p0.c | p0.d | p1.a | p1.b | p1.c | p1.d) == 0) continue;  // transparent: nothing changes
      // Flat-coloured art has large areas of equal texels, where interpolating changes nothing.
      const bool flat0 = p0.a == p0.b && p0.a == p0.c && p0.a == p0.d;
      const bool flat1 = p1.a == p1.b && p1.a == p1.c && p1.a == p1.d;
      if (flat0 && flat1) {
        texel = Widen2(p0.a, p1.a);
      } else {
        __m128i t0 =
            flat0 ? _mm_unpacklo_epi16(Widen2(p0.a, 0), _mm_setzero_si128()) : Bilinear1(p0.a, p0.b, p0.c, p0.d, p0.fx, p0.fy);
        __m128i t1 =
            flat1 ? _mm_unpacklo_epi16(Widen2(p1.a, 0), _mm_setzero_si128()) : Bilinear1(p1.a, p1.b, p1.c, p1.d, p1.fx, p1.fy);
        texel = _mm_packs_epi32(t0, t1);
      }
    } else {
      if ((p0.a | p1.a) == 0) continue;
      texel = Widen2(p0.a, p1.a);
    }
    if constexpr (kTinted) texel = Mul255x(texel, tint);
    // Premultiplied "over": texel + destination × (255 - texel alpha) / 255; never above 255.
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(texel, 0xff), 0xff);
    __m128i under = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i)), _mm_setzero_si128());
    __m128i out = _mm_add_epi16(texel, Mul255x(under, _mm_sub_epi16(opaque, alpha)));
    __m128i packed = _mm_packus_epi16(out, out);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), packed);
  }
  if (i < count) DrawSpanPortable<kBilinear, kTinted, kClamp, kRow>(dst + i, count - i, s, t, ds, dt, setup);
}

// Rows blended vertically four texels at a time, as Lerp2 does.
void BlendRowsSse2(RowBlend& row) {
  if (row.hi < row.lo || RowNeedsNoBlend(row)) return;
  std::vector<uint32_t>& buffer = RowBuffer();
  const int n = row.hi - row.lo + 1;
  buffer.resize(static_cast<size_t>(n));
  const __m128i zero = _mm_setzero_si128();
  const __m128i f = _mm_set1_epi16(static_cast<short>(row.fy)), g = _mm_set1_epi16(static_cast<short>(256 - row.fy));
  const uint32_t* top = row.top + row.lo;
  const uint32_t* bottom = row.bottom + row.lo;
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + k));
    __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + k));
    __m128i lo = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), g), _mm_mullo_epi16(_mm_unpacklo_epi8(c, zero), f)), 8);
    __m128i hi = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), g), _mm_mullo_epi16(_mm_unpackhi_epi8(c, zero), f)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(buffer.data() + k), _mm_packus_epi16(lo, hi));
  }
  for (; k < n; ++k) buffer[static_cast<size_t>(k)] = Lerp2(top[k], bottom[k], row.fy);
  row.blended = buffer.data();
}

// Texels of two pixels (16-bit lanes, as Widen2) and the next two, tinted or not, "over" the four
// destination pixels; every channel as the portable kernels round it.
template <bool kTinted>
inline void BlendOver4(uint32_t* dst, __m128i texLo, __m128i texHi, __m128i tint) {
  const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi16(255);
  if constexpr (kTinted) {
    texLo = Mul255x(texLo, tint);
    texHi = Mul255x(texHi, tint);
  }
  const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
  const __m128i alphaLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(texLo, 0xff), 0xff);
  const __m128i alphaHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(texHi, 0xff), 0xff);
  const __m128i lo = _mm_add_epi16(texLo, Mul255x(_mm_unpacklo_epi8(under, zero), _mm_sub_epi16(opaque, alphaLo)));
  const __m128i hi = _mm_add_epi16(texHi, Mul255x(_mm_unpackhi_epi8(under, zero), _mm_sub_epi16(opaque, alphaHi)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
}

// (a × (256 - f) + b × f) / 256 per channel, as Lerp2 does; `f` holds each pixel's weight in its four lanes.
inline __m128i Lerp16(__m128i a, __m128i b, __m128i f) {
  const __m128i g = _mm_sub_epi16(_mm_set1_epi16(256), f);
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, g), _mm_mullo_epi16(b, f)), 8);
}

// Four words as the four 32-bit lanes, built in registers (a load of words just stored one by one
// would wait for the stores).
inline __m128i Lanes4(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
  auto lane = [](uint32_t w) { return _mm_cvtsi32_si128(static_cast<int>(w)); };
  return _mm_unpacklo_epi64(_mm_unpacklo_epi32(lane(w0), lane(w1)), _mm_unpacklo_epi32(lane(w2), lane(w3)));
}

// Weights below 256 of four pixels, one per 32-bit lane, as each pixel's weight in all four of
// its 16-bit channel lanes: pixels 0 and 1 in `lo`, 2 and 3 in `hi`.
inline void SpreadWeights(__m128i f, __m128i& lo, __m128i& hi) {
  const __m128i pairs = _mm_unpacklo_epi16(_mm_packs_epi32(f, f), _mm_packs_epi32(f, f));
  lo = _mm_unpacklo_epi32(pairs, pairs);
  hi = _mm_unpackhi_epi32(pairs, pairs);
}

// Four pixels at a time. A span that steps one texel per pixel (a picture drawn at its own size,
// off the pixel grid) reads its texel pairs straight from the blended row with one weight.
template <bool kTinted, bool kClamp>
void DrawRowSpanSse2(uint32_t* dst, int count, int32_t s, int32_t t, int32_t ds, int32_t, const SpanSetup& setup) {
  RowBlend row = SetUpRow<kClamp>(count, s, t, ds, setup);
  BlendRowsSse2(row);
  const int xlo = setup.src.x, xhi = setup.src.XMax() - 1;
  // Every texel column of the span is in the blended row, unless the span shrinks the picture a lot.
  const uint32_t* blended = row.blended != nullptr ? row.blended - row.lo : nullptr;
  auto pair = [&](int32_t si, uint32_t& a, uint32_t& b) {
    int x0 = si >> 16, x1 = x0 + 1;
    if constexpr (kClamp) {
      x0 = ClampTexelIndex(x0, xlo, xhi);
      x1 = ClampTexelIndex(x1, xlo, xhi);
    }
    if (blended != nullptr) {
      a = blended[x0];
      b = blended[x1];
    } else {
      a = row.At(x0);
      b = row.At(x1);
    }
  };
  const __m128i zero = _mm_setzero_si128();
  const __m128i tint = Widen2(setup.tint, setup.tint);
  const int first = s >> 16;
  const bool unitStep = !kClamp && ds == 65536 && blended != nullptr && first >= row.lo && first + count <= row.hi;
  __m128i unitLo, unitHi;
  SpreadWeights(_mm_set1_epi32(static_cast<int>((static_cast<uint32_t>(s) >> 8) & 0xff)), unitLo, unitHi);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128i a, b, fLo, fHi;
    if (unitStep) {
      const uint32_t* at = blended + first + i;
      a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
      fLo = unitLo;
      fHi = unitHi;
      s += 4 * ds;
    } else {
      const int32_t s0 = s, s1 = s0 + ds, s2 = s1 + ds, s3 = s2 + ds;
      s = s3 + ds;
      uint32_t a0, b0, a1, b1, a2, b2, a3, b3;
      pair(s0, a0, b0);
      pair(s1, a1, b1);
      pair(s2, a2, b2);
      pair(s3, a3, b3);
      a = Lanes4(a0, a1, a2, a3);
      b = Lanes4(b0, b1, b2, b3);
      const __m128i f = _mm_and_si128(_mm_srli_epi32(Lanes4(static_cast<uint32_t>(s0), static_cast<uint32_t>(s1),
                                                            static_cast<uint32_t>(s2), static_cast<uint32_t>(s3)),
                                                     8),
                                      _mm_set1_epi32(0xff));
      SpreadWeights(f, fLo, fHi);
    }
    const __m128i either = _mm_or_si128(a, b);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(either, zero)) == 0xffff) continue;  // transparent: nothing changes
    __m128i texLo = _mm_unpacklo_epi8(a, zero), texHi = _mm_unpackhi_epi8(a, zero);
    // Flat-coloured art has large areas of equal texels, where interpolating changes nothing.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) != 0xffff) {
      texLo = Lerp16(texLo, _mm_unpacklo_epi8(b, zero), fLo);
      texHi = Lerp16(texHi, _mm_unpackhi_epi8(b, zero), fHi);
    }
    BlendOver4<kTinted>(dst + i, texLo, texHi, tint);
  }
  for (; i < count; ++i, s += ds) {
    uint32_t a, b;
    pair(s, a, b);
    if ((a | b) == 0) continue;
    uint32_t texel = a == b ? a : Lerp2(a, b, (static_cast<uint32_t>(s) >> 8) & 0xff);
    if constexpr (kTinted) texel = TintPixel(texel, setup.tint);
    if ((texel >> 24) == 0) continue;
    dst[i] = BlendOver(texel, dst[i]);
  }
}

void BlendSolidSse2(uint32_t* dst, int count, uint32_t color) {
  if ((color >> 24) == 255) {
    std::fill(dst, dst + count, color);
    return;
  }
  const __m128i zero = _mm_setzero_si128();
  const __m128i c = Widen2(color, color);
  const __m128i rest = _mm_set1_epi16(static_cast<short>(255 - (color >> 24)));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i lo = _mm_add_epi16(c, Mul255x(_mm_unpacklo_epi8(under, zero), rest));
    const __m128i hi = _mm_add_epi16(c, Mul255x(_mm_unpackhi_epi8(under, zero), rest));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
  for (; i < count; ++i) dst[i] = BlendOver(color, dst[i]);
}

#endif

template <template <bool, bool, bool, bool> class Kernel, bool kRow>
SpanFn PickFor(bool bilinear, bool tinted, bool clamp) {
  if (bilinear) {
    if (tinted) return clamp ? Kernel<true, true, true, kRow>::fn : Kernel<true, true, false, kRow>::fn;
    return clamp ? Kernel<true, false, true, kRow>::fn : Kernel<true, false, false, kRow>::fn;
  }
  if (tinted) return clamp ? Kernel<false, true, true, kRow>::fn : Kernel<false, true, false, kRow>::fn;
  return clamp ? Kernel<false, false, true, kRow>::fn : Kernel<false, false, false, kRow>::fn;
}

template <bool kBilinear, bool kTinted, bool kClamp, bool kRow>
struct Portable {
  static constexpr SpanFn fn =
      kBilinear && kRow ? &DrawRowSpanPortable<kTinted, kClamp> : &DrawSpanPortable<kBilinear, kTinted, kClamp, kRow>;
};

#if defined(__SSE2__)
template <bool kBilinear, bool kTinted, bool kClamp, bool kRow>
struct Sse2 {
  static constexpr SpanFn fn =
      kBilinear && kRow ? &DrawRowSpanSse2<kTinted, kClamp> : &DrawSpanSse2<kBilinear, kTinted, kClamp, kRow>;
};
constexpr SpanKernels kBest = SpanKernels::Sse2;
#else
constexpr SpanKernels kBest = SpanKernels::Portable;
#endif

std::atomic<SpanKernels> kernels{kBest};

}  // namespace

bool HasSse2Kernels() { return kBest == SpanKernels::Sse2; }

void UseKernels(SpanKernels k) { kernels.store(k == SpanKernels::Sse2 && !HasSse2Kernels() ? SpanKernels::Portable : k); }

SpanKernels KernelsInUse() { return kernels.load(std::memory_order_relaxed); }

SpanFn PickSpan(bool bilinear, bool tinted, bool clamp, bool row) {
#if defined(__SSE2__)
  if (KernelsInUse() == SpanKernels::Sse2)
    return row ? PickFor<Sse2, true>(bilinear, tinted, clamp) : PickFor<Sse2, false>(bilinear, tinted, clamp);
#endif
  return row ? PickFor<Portable, true>(bilinear, tinted, clamp) : PickFor<Portable, false>(bilinear, tinted, clamp);
}

void BlendSolidSpan(uint32_t* dst, int count, uint32_t color) {
#if defined(__SSE2__)
  if (KernelsInUse() == SpanKernels::Sse2) {
    BlendSolidSse2(dst, count, color);
    return;
  }
#endif
  BlendSolidPortable(dst, count, color);
}

}  // namespace puddle::raster_spans
