#pragma once
// The rasterizer's inner loops: one row span of a quad, sampled nearest or bilinear, tinted or
// not, and one row span of a solid colour. Masked quads are drawn as the runs of pixels that their
// mask lets through, so the kernels never look at the mask plane. Two sets of kernels give the
// same bytes: SSE2 (every x86-64 processor has it), which works on all four channels of two or
// four pixels at once, and a portable one in plain integers, which other processors use and which
// checks the first.
#include <cstdint>

#include "engine/render/Raster.hpp"

namespace puddle::raster_spans {

// a * b / 255, rounded, for bytes.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
  uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// Every channel of `p` times m / 255 (two channels per multiply).
inline uint32_t ScalePixel(uint32_t p, uint32_t m) {
  uint32_t rb = (p & 0x00ff00ffu) * m + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  uint32_t ag = ((p >> 8) & 0x00ff00ffu) * m + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
  return rb | ag;
}

// Premultiplied "over".
inline uint32_t BlendOver(uint32_t src, uint32_t dst) {
  uint32_t sa = src >> 24;
  if (sa == 255) return src;
  return src + ScalePixel(dst, 255 - sa);
}

inline uint32_t TintPixel(uint32_t p, uint32_t tint) {
  return Mul255(p & 0xff, tint & 0xff) | (Mul255((p >> 8) & 0xff, (tint >> 8) & 0xff) << 8) |
         (Mul255((p >> 16) & 0xff, (tint >> 16) & 0xff) << 16) | (Mul255(p >> 24, tint >> 24) << 24);
}

// Blend of a and b with weight f/256 on b, f in 0..255.
inline uint32_t Lerp2(uint32_t a, uint32_t b, uint32_t f) {
  uint32_t g = 256 - f;
  uint32_t rb = (((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
  uint32_t ag = (((a >> 8) & 0x00ff00ffu) * g + ((b >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
  return rb | ag;
}

inline int ClampTexelIndex(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

struct SpanSetup {
  const RasterTexture* tex;
  IntRect src;
  uint32_t tint;
};

// Draws `count` pixels from `dst` on; s and t are the texture coordinates of the first (16.16
// fixed point), ds and dt their steps. `kClamp`: coordinates may leave the source rectangle.
using SpanFn = void (*)(uint32_t* dst, int count, int32_t s, int32_t t, int32_t ds, int32_t dt, const SpanSetup& setup);

enum class SpanKernels : uint8_t { Portable, Sse2 };
// Whether this build and processor have the SSE2 kernels.
bool HasSse2Kernels();
// Which kernels draw from now on (the SSE2 ones by default where they exist). For tests and
// benchmarks; not to be changed while a frame is being drawn.
void UseKernels(SpanKernels kernels);
SpanKernels KernelsInUse();

// `row`: the span runs along one texel row (an upright quad), so the row work is done once.
SpanFn PickSpan(bool bilinear, bool tinted, bool clamp, bool row);

// `color` (a premultiplied drawing word) "over" `count` pixels from `dst` on.
void BlendSolidSpan(uint32_t* dst, int count, uint32_t color);

}  // namespace puddle::raster_spans
