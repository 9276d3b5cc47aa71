/*
 * Draws solid and textured quads under affine transforms into a framebuffer of premultiplied
 * 32-bit pixels. RenderQueue records commands with their clips, and RasterWorkers cuts the target
 * into horizontal bands that several threads play, each band running through the whole queue in
 * order. A quad is drawn by inverse mapping: QuadWalk finds the rows, the columns and the source
 * coordinates, and span functions fill the pixels. A row's coordinates are worked out from the
 * same starting column whatever the clip, so bands join without seams. The mask and the texels
 * have to be ready before the threads start.
 */
#include "engine/render/Raster.hpp"

#include "engine/render/RasterSpans.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Threading.hpp"

namespace puddle {

IntRect IntRect::Intersect(const IntRect& a, const IntRect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  // Rectangles that do not meet give a size of zero, not a negative one: columns 0 to 10 against
  // 20 to 30 would otherwise have a width of -10.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

using namespace raster_spans;

// Rows and per-row column ranges of the pixels whose centres fall inside a quad of size w × h
// mapped by `toTarget`, with the inverse mapping for the texture walk.
struct QuadWalk {
  // The inverse of toTarget: the local point of a target pixel is s = ia * x + ic * y + itx and t
  // = ib * x + id * y + ity. Doubles keep the error small before the walk turns to fixed point.
  double ia, ib, ic, id, itx, ity;
  double rx, ry, w, h;  // the local region walked
  int y0, y1;           // rows, clipped

  // False when the quad is degenerate or entirely outside the clip.
  bool Setup(const Matrix3x2& m, const Rect& region, const IntRect& clip) {
    rx = region.x;
    ry = region.y;
    w = region.width;
    h = region.height;
    // Written as a negated comparison so that NaN is turned down as well.
    if (!(w > 0) || !(h > 0)) return false;
    for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
      if (!std::isfinite(v) || std::fabs(v) > 1e7f) return false;
    double det = static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c;
    // A determinant near zero means the quad has collapsed to a line or a point, and the division
    // below would have no useful result.
    if (!(std::fabs(det) > 1e-12) || !std::isfinite(det)) return false;
    double inv = 1.0 / det;
    ia = m.d * inv;
    ib = -m.b * inv;
    ic = -m.c * inv;
    id = m.a * inv;
    itx = (static_cast<double>(m.c) * m.ty - static_cast<double>(m.d) * m.tx) * inv;
    ity = (static_cast<double>(m.b) * m.tx - static_cast<double>(m.a) * m.ty) * inv;
    double ys[4];
    for (int i = 0; i < 4; ++i) {
      // Bit 0 of i picks the left or right edge and bit 1 the near or far one, which gives the
      // four corners. Their y values are enough here, as Row works out the columns.
      double lx = rx + ((i & 1) ? w : 0.0), ly = ry + ((i & 2) ? h : 0.0);
      ys[i] = m.b * lx + m.d * ly + m.ty;
    }
    double lo = std::min(std::min(ys[0], ys[1]), std::min(ys[2], ys[3]));
    double hi = std::max(std::max(ys[0], ys[1]), std::max(ys[2], ys[3]));
    if (!std::isfinite(lo) || !std::isfinite(hi)) return false;
    // Rounding outwards takes in each row the quad touches; Row later turns down those where no
    // pixel centre lies inside.
    y0 = static_cast<int>(std::max<double>(clip.y, std::floor(lo)));
    y1 = static_cast<int>(std::min<double>(clip.YMax(), std::ceil(hi)));
    return y1 > y0;
  }

  // Column range [x0, x1) of row y inside `bounds`; s and t are the local coordinates at column
  // x0's centre. Walks start there whatever part of the row is drawn, so that a pixel's colour
  // does not depend on the clip.
  bool Row(int y, const IntRect& bounds, int& x0, int& x1, double& s, double& t) const {
    double yc = y + 0.5;
    double bs = ia * 0.5 + ic * yc + itx;  // s at column 0
    double bt = ib * 0.5 + id * yc + ity;
    double lo = bounds.x, hi = bounds.XMax();
    // Narrows [lo, hi) to the columns x where from <= base + step * x < from + size. It runs once
    // for s and once for t, and what survives both lies inside the quad.
    auto limit = [&](double base, double step, double from, double size) {
      if (std::fabs(step) < 1e-12) {
        // The coordinate hardly changes along the row, so dividing by the step is out of the
        // question: the row is either left as it is or emptied.
        if (base < from || base >= from + size) hi = lo - 1;
        return;
      }
      double a = (from - base) / step, b = (from + size - base) / step;
      if (a > b) std::swap(a, b);
      // Rounding both ends up includes the left edge and leaves out the right one. A quad 4 wide
      // at tx = 2.5 has base -2 and step 1, hence a = 2 and b = 6: columns 2 to 5, with column 6
      // left to a neighbour that starts there.
      lo = std::max(lo, std::ceil(a));
      hi = std::min(hi, std::ceil(b));
    };
    limit(bs, ia, rx, w);
    limit(bt, ib, ry, h);
    if (hi <= lo) return false;
    x0 = static_cast<int>(lo);
    x1 = static_cast<int>(hi);
    s = bs + ia * x0;
    t = bt + ib * x0;
    return true;
  }
};

// The row's walk from its start `from` on, limited to the clip's columns: false when nothing is left.
inline bool ClipRow(const IntRect& clip, int from, int& x0, int& x1, int& skipped) {
  int a = std::max(x0, clip.x), b = std::min(x1, clip.XMax());
  if (b <= a) return false;
  // Tells the caller how far to advance its coordinates: a walk from column 10 clipped at 14 skips
  // 4. Callers pass x0 both as `from` and as the reference; `from` is a copy and so keeps the old
  // value when x0 changes.
  skipped = a - from;
  x0 = a;
  x1 = b;
  return true;
}

// Moves a 16.16 coordinate by many steps at once. The product needs 64 bits: a step of 2 texels
// (131072) over 20000 pixels is 2621440000, more than an int32_t holds.
inline int32_t Advance(int32_t fixed, int32_t step, int count) {
  return static_cast<int32_t>(static_cast<int64_t>(fixed) + static_cast<int64_t>(step) * count);
}

// Narrows [lo, hi) to the steps i whose coordinate (v + dv * i) >> 16 lies in [first, last].
void SafeRange(int32_t v, int32_t dv, int first, int last, int n, int& lo, int& hi) {
  // Happens with bilinear sampling of a source one texel wide or high, where no position has both
  // neighbours inside. The whole span is then clamped.
  if (last < first) {
    hi = lo;
    return;
  }
  // The last texel counts with its whole fraction: texels 0 to 31 allow 0 to 32 * 65536 - 1 =
  // 2097151.
  const int64_t minV = static_cast<int64_t>(first) << 16, maxV = (static_cast<int64_t>(last + 1) << 16) - 1;
  if (dv == 0) {
    if (v < minV || v > maxV) hi = lo;
    return;
  }
  // Solve minV <= v + dv*i <= maxV for integer i.
  auto ceilDiv = [](int64_t a, int64_t b) { return a / b + ((a % b != 0) && ((a < 0) == (b < 0))); };
  // C++ division cuts towards zero, which is wrong for negative quotients here: -7 / 2 gives -3
  // where the floor is -4.
  auto floorDiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
  int64_t a, b;
  if (dv > 0) {
    // Starting at -1.0 (-65536) with a step of 0.5 (32768) over texels 0 to 3, a is 2 and b is
    // 327679 / 32768 rounded down, 9. Steps 2 to 9 sample 0.0 to 3.5.
    a = ceilDiv(minV - v, dv);
    b = floorDiv(maxV - v, dv);
  } else {
    // Dividing by a negative step turns the inequality round, so the upper limit now yields the
    // first step.
    a = ceilDiv(maxV - v, dv);
    b = floorDiv(minV - v, dv);
  }
  lo = static_cast<int>(std::max<int64_t>(lo, a));
  // b is the last step that fits, hence the + 1 for a half-open range.
  hi = static_cast<int>(std::min<int64_t>(hi, std::min<int64_t>(b + 1, n)));
  if (hi < lo) hi = lo;
}

// Rounds to the nearest 1/65536, so 1.5 becomes 98304.
inline int32_t ToFixed16(double v) { return static_cast<int32_t>(std::llround(v * 65536.0)); }

}  // namespace

// The local region a quad covers: its own region, or the whole source (a unit square when solid).
Rect QuadRegion(const RasterQuad& quad) {
  if (quad.region.width > 0 && quad.region.height > 0) return quad.region;
  if (quad.texture == nullptr) return {0, 0, 1, 1};
  return {0, 0, static_cast<float>(quad.source.width), static_cast<float>(quad.source.height)};
}

namespace {

// With unit scale and a whole-pixel shift, pixel centres fall on texel centres, and Draw can use
// nearest sampling in place of bilinear. A flipped quad has d = -1 and does not qualify.
bool IsPixelAligned(const Matrix3x2& m) {
  return m.a == 1.0f && m.d == 1.0f && m.b == 0.0f && m.c == 0.0f && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty);
}

}  // namespace

// Alpha is rounded to a byte first and the colours are scaled by that byte, so that both agree: an
// alpha of 0.5 is 127.5 and becomes 128. Clamping keeps out-of-range channels from spilling over a
// byte.
uint32_t PremultipliedRgba(const Color& color) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  uint32_t a = byte(color.a);
  return PackPixel(static_cast<uint8_t>(Mul255(byte(color.r), a)), static_cast<uint8_t>(Mul255(byte(color.g), a)),
                   static_cast<uint8_t>(Mul255(byte(color.b), a)), static_cast<uint8_t>(a));
}

// Counting starts at 1 because RenderQueue uses 0 for a quad without a texture. Relaxed order is
// enough, as the numbers need to be unique and order no other memory.
uint64_t NewTextureStamp() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

bool RasterTexture::IsOpaque(const IntRect& rect) const {
  IntRect r = IntRect::Intersect(rect, {0, 0, width, height});
  // A rectangle that sticks out of the texture, is empty or has no texels behind it counts as not
  // opaque, so a caller does not mistake it for a covering one.
  if (r != rect || r.Empty() || texels.size() < static_cast<size_t>(width) * height) return false;
  for (int y = r.y; y < r.YMax(); ++y) {
    const uint32_t* row = texels.data() + static_cast<size_t>(y) * width;
    // Anding the texels keeps the top byte at 0xff when each alpha in the row is 255; starting
    // from 0xff000000 drops the colour bits.
    uint32_t all = 0xff000000u;
    for (int x = r.x; x < r.XMax(); ++x) all &= row[x];
    if (all != 0xff000000u) return false;
  }
  return true;
}

bool RasterTexture::IsUniform(const IntRect& rect, uint32_t& texel) const {
  IntRect r = IntRect::Intersect(rect, {0, 0, width, height});
  if (r != rect || r.Empty() || texels.size() < static_cast<size_t>(width) * height) return false;
  const uint32_t first = texels[static_cast<size_t>(r.y) * width + r.x];
  for (int y = r.y; y < r.YMax(); ++y) {
    const uint32_t* row = texels.data() + static_cast<size_t>(y) * width;
    uint32_t differs = 0;
    // Each bit that differs from the first texel sticks in `differs`, so one test after the row is
    // enough. `texel` is written on success alone.
    for (int x = r.x; x < r.XMax(); ++x) differs |= row[x] ^ first;
    if (differs != 0) return false;
  }
  texel = first;
  return true;
}

// The explicit copy is a temporary, so the call goes to the moving overload and leaves the
// caller's image untouched.
RasterTexture RasterTexture::FromStraight(const Bitmap& image) { return FromStraight(Bitmap(image)); }

// Takes over the bitmap's pixels and converts them in place, from straight R, G, B, A bytes to
// premultiplied ones with red and blue exchanged.
RasterTexture RasterTexture::FromStraight(Bitmap&& image) {
  RasterTexture tex;
  tex.width = image.width;
  tex.height = image.height;
  tex.texels = std::move(image.pixels);
  const size_t count = tex.texels.size();
  for (size_t i = 0; i < count; ++i) {
    uint32_t p = tex.texels[i];  // bytes R, G, B, A
    uint32_t a = p >> 24;
    // Multiplying by an alpha of 255 changes nothing, so opaque texels just have their channels
    // exchanged.
    if (a == 255) {
      tex.texels[i] = SwapRedBlue(p);
    } else if (a == 0) {
      tex.texels[i] = 0;  // keeps "skip transparent" exact and bilinear edges clean
    } else {
      tex.texels[i] = Mul255((p >> 16) & 0xff, a) | (Mul255((p >> 8) & 0xff, a) << 8) | (Mul255(p & 0xff, a) << 16) | (a << 24);
    }
  }
  return tex;
}

RasterTexture RasterTexture::Solid(int width, int height, uint32_t straightRgba) {
  return FromStraight(Bitmap(width, height, straightRgba));
}

Framebuffer::Framebuffer(int width, int height) { Resize(width, height); }

// Returns to memory of its own, filled with opaque black, even after an Attach. The mask, the
// remembered frame and the layers go too, since they belong to the old pixels.
void Framebuffer::Resize(int width, int height) {
  if (width < 0 || height < 0) throw ArgumentOutOfRangeException("size", "A framebuffer cannot have a negative size.");
  width_ = width;
  height_ = height;
  stride_ = width;
  attached_ = false;
  own_.assign(static_cast<size_t>(width) * height, 0xff000000u);
  data_ = own_.data();
  // Swapping with an empty vector gives the memory back, which clear() would not do.
  std::vector<uint8_t>().swap(mask_);
  ForgetShownFrame();
  layers_ = {};
}

void Framebuffer::EnsureMask() {
  // An existing mask is kept as it is, so repeated calls do not wipe what was written.
  if (mask_.empty()) mask_.assign(static_cast<size_t>(width_) * height_, 0);
}

// Draws straight into the caller's memory, without a copy; it has to outlive its use here. A row
// may be longer than the picture: a width of 100 with a pitch of 512 bytes gives a stride of 128
// pixels, the last 28 of them padding.
void Framebuffer::Attach(uint32_t* pixels, int width, int height, int pitchBytes) {
  if (pixels == nullptr || width <= 0 || height <= 0 || pitchBytes < width * 4 || pitchBytes % 4 != 0)
    throw ArgumentException("A framebuffer needs pixel memory of at least its width in whole words per row.");
  std::vector<uint32_t>().swap(own_);
  width_ = width;
  height_ = height;
  stride_ = pitchBytes / 4;
  attached_ = true;
  data_ = pixels;
  std::vector<uint8_t>().swap(mask_);
  ForgetShownFrame();
  if (layers_.pixels && (layers_.pixels->Width() != width || layers_.pixels->Height() != height)) layers_ = {};
}

void Framebuffer::SetShownFrame(const std::vector<RenderQueue::Command>& commands) {
  shown_ = commands;
  showsFrame_ = true;
}

void Framebuffer::ForgetShownFrame() {
  shown_.clear();
  showsFrame_ = false;
}

void Framebuffer::StraightRow(int y, uint32_t* out) const {
  const uint32_t* row = Row(y);
  for (int x = 0; x < width_; ++x) {
    uint32_t p = row[x];
    uint32_t a = p >> 24;
    // An alpha of 0 has to be taken out here, because `un` divides by it.
    if (a == 255 || a == 0) {
      out[x] = a == 0 ? 0 : SwapRedBlue(p);
      continue;
    }
    // Undoes the premultiplication with rounding: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
    // The limit of 255 catches a channel that is larger than its alpha.
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    out[x] = un((p >> 16) & 0xff) | (un((p >> 8) & 0xff) << 8) | (un(p & 0xff) << 16) | (a << 24);
  }
}

Bitmap Framebuffer::ToBitmap() const {
  Bitmap image(width_, height_);
  for (int y = 0; y < height_; ++y) StraightRow(y, image.pixels.data() + static_cast<size_t>(y) * width_);
  return image;
}

void Framebuffer::WritePng(const std::string& path) const {
  // Hands over a way to convert single rows, so no straight copy of the whole picture is built
  // here.
  WritePngFile(path, width_, height_, [this](int y, uint32_t* out) { StraightRow(y, out); });
}

namespace Raster {

void Clear(Framebuffer& target, uint32_t color, const IntRect& clip) {
  IntRect r = IntRect::Intersect(clip, target.Bounds());
  for (int y = r.y; y < r.YMax(); ++y) std::fill(target.Row(y) + r.x, target.Row(y) + r.XMax(), color);
}

void ClearMask(Framebuffer& target, const IntRect& clip) {
  if (!target.HasMask()) return;  // nothing was masked yet
  IntRect r = IntRect::Intersect(clip, target.Bounds());
  for (int y = r.y; y < r.YMax(); ++y) std::fill(target.MaskRow(y) + r.x, target.MaskRow(y) + r.XMax(), uint8_t{0});
}

namespace {

// Calls draw(from, to) for each run of pixels in [from, to) of a row that `test` lets through
// (mask bytes are 0 or 1), so that a masked quad skips what its mask hides in long strides.
template <class Draw>
inline void ForEachVisibleRun(const uint8_t* mask, MaskTest test, int from, int to, Draw&& draw) {
  if (test == MaskTest::None) {
    if (from < to) draw(from, to);
    return;
  }
  // The byte value that lets pixels through: 1 inside the mask, 0 outside it.
  const int visible = test == MaskTest::VisibleInside ? 1 : 0;
  while (from < to) {
    // For mask bytes 0 0 1 1 1 0 and VisibleInside, the first search stops at 2 and the second at
    // 5, so [2, 5) is drawn; the next search from 5 finds nothing and ends the row.
    const void* start = std::memchr(mask + from, visible, static_cast<size_t>(to - from));
    if (start == nullptr) return;
    const int a = static_cast<int>(static_cast<const uint8_t*>(start) - mask);
    const void* stop = std::memchr(mask + a, 1 - visible, static_cast<size_t>(to - a));
    const int b = stop == nullptr ? to : static_cast<int>(static_cast<const uint8_t*>(stop) - mask);
    draw(a, b);
    from = b;
  }
}

void DrawSolid(Framebuffer& target, const RasterQuad& quad, const IntRect& clip) {
  QuadWalk walk;
  // A solid quad's local space is the unit square scaled by the transform.
  if (!walk.Setup(quad.toTarget, QuadRegion(quad), clip)) return;
  const uint32_t color = quad.tint;
  if ((color >> 24) == 0) return;
  for (int y = walk.y0; y < walk.y1; ++y) {
    int x0, x1, skipped;
    double s, t;
    if (!walk.Row(y, target.Bounds(), x0, x1, s, t) || !ClipRow(clip, x0, x0, x1, skipped)) continue;
    uint32_t* row = target.Row(y);
    const uint8_t* mask = quad.mask == MaskTest::None ? nullptr : target.MaskRow(y);
    ForEachVisibleRun(mask, quad.mask, x0, x1, [&](int a, int b) { BlendSolidSpan(row + a, b - a, color); });
  }
}

// Guards the span functions, which index the texels directly: the source has to lie wholly inside
// the texture, and the texels have to be there. The texture must not be null.
bool SourceValid(const RasterQuad& quad) {
  const RasterTexture& tex = *quad.texture;
  const IntRect& s = quad.source;
  return !s.Empty() && s.x >= 0 && s.y >= 0 && s.XMax() <= tex.width && s.YMax() <= tex.height &&
         tex.texels.size() >= static_cast<size_t>(tex.width) * tex.height;
}

}  // namespace

void Draw(Framebuffer& target, const RasterQuad& quad, const IntRect& clipIn) {
  IntRect clip = IntRect::Intersect(clipIn, target.Bounds());
  if (clip.Empty() || (quad.tint >> 24) == 0) return;
  if (quad.mask != MaskTest::None && !target.HasMask()) {
    // No mask was ever drawn: nothing is inside one, everything outside.
    if (quad.mask == MaskTest::VisibleInside) return;
    // A copy without the mask test goes through Draw again; it cannot come back here, so the
    // recursion is one level deep.
    RasterQuad unmasked = quad;
    unmasked.mask = MaskTest::None;
    Draw(target, unmasked, clip);
    return;
  }
  if (quad.texture == nullptr) {
    DrawSolid(target, quad, clip);
    return;
  }
  if (!SourceValid(quad)) return;
  QuadWalk walk;
  if (!walk.Setup(quad.toTarget, QuadRegion(quad), clip)) return;
  const bool bilinear = quad.sampling == Sampling::Bilinear && !IsPixelAligned(quad.toTarget);
  const bool tinted = quad.tint != 0xffffffffu;
  const SpanSetup setup{quad.texture, quad.source, quad.tint};
  // Column centre 3.5 is the middle of texel 3; less 0.5 it becomes 3.0, which gives texel 3 the
  // full weight and its neighbour none.
  const double offset = bilinear ? -0.5 : 0.0;  // bilinear samples between texel centres
  const int32_t ds = ToFixed16(walk.ia), dt = ToFixed16(walk.ib);
  // Two variants of the same span function, with clamping and without. The last argument says that
  // t stays constant along a row, which holds for quads that are not rotated or skewed.
  const SpanFn clamped = PickSpan(bilinear, tinted, true, dt == 0);
  const SpanFn fast = PickSpan(bilinear, tinted, false, dt == 0);
  const int xlo = quad.source.x, ylo = quad.source.y;
  // The last texel that can be read without clamping. Bilinear sampling also reads the next one,
  // so a source 32 wide at x = 0 ends at 30, not 31.
  const int xhi = quad.source.XMax() - 1 - (bilinear ? 1 : 0);
  const int yhi = quad.source.YMax() - 1 - (bilinear ? 1 : 0);
  for (int y = walk.y0; y < walk.y1; ++y) {
    int x0, x1, skipped;
    double s, t;
    if (!walk.Row(y, target.Bounds(), x0, x1, s, t)) continue;
    // Rounded at the walk's own start and before ClipRow. Rounding at the clipped column could
    // give another fraction, and the same pixel would differ from one band or clip to the next.
    int32_t fs = ToFixed16(s + quad.source.x + offset), ft = ToFixed16(t + quad.source.y + offset);
    if (!ClipRow(clip, x0, x0, x1, skipped)) continue;
    fs = Advance(fs, ds, skipped);
    ft = Advance(ft, dt, skipped);
    const int n = x1 - x0;
    // Only the ends of a span, where samples may fall outside the source rectangle, pay for clamping.
    int lo = 0, hi = n;
    // Both calls narrow the same [lo, hi), so what remains is inside the source in s and in t.
    SafeRange(fs, ds, xlo, xhi, n, lo, hi);
    SafeRange(ft, dt, ylo, yhi, n, lo, hi);
    uint32_t* row = target.Row(y) + x0;
    const uint8_t* mask = quad.mask == MaskTest::None ? nullptr : target.MaskRow(y) + x0;
    // The pixels [from, to) of the span, in the runs the mask lets through.
    auto part = [&](SpanFn span, int from, int to) {
      // A run that begins at pixel a gets its coordinates from the span's start by multiplication,
      // so skipped pixels do not shift the texture.
      ForEachVisibleRun(mask, quad.mask, from, to,
                        [&](int a, int b) { span(row + a, b - a, Advance(fs, ds, a), Advance(ft, dt, a), ds, dt, setup); });
    };
    if (hi <= lo) {
      part(clamped, 0, n);
      continue;
    }
    // With n = 10, lo = 2 and hi = 9, pixels 0 and 1 are clamped, 2 to 8 take the fast path and 9
    // is clamped again.
    if (lo > 0) part(clamped, 0, lo);
    part(fast, lo, hi);
    if (hi < n) part(clamped, hi, n);
  }
}

// Marks pixels whose nearest texel has an alpha above the cutoff; sampling mode and tint are not
// looked at. It sets ones and clears nothing, so overlapping masks add up until ClearMask. The
// comparison is strict: a cutoff of 0 accepts alpha 1, and 255 accepts nothing.
void WriteMask(Framebuffer& target, const RasterQuad& quad, uint8_t alphaCutoff, const IntRect& clipIn) {
  IntRect clip = IntRect::Intersect(clipIn, target.Bounds());
  if (clip.Empty() || quad.texture == nullptr || !SourceValid(quad)) return;
  target.EnsureMask();  // players of whole frames make it before their threads start
  QuadWalk walk;
  if (!walk.Setup(quad.toTarget, QuadRegion(quad), clip)) return;
  const RasterTexture& tex = *quad.texture;
  const int xlo = quad.source.x, xhi = quad.source.XMax() - 1;
  const int ylo = quad.source.y, yhi = quad.source.YMax() - 1;
  const int32_t ds = ToFixed16(walk.ia), dt = ToFixed16(walk.ib);
  for (int y = walk.y0; y < walk.y1; ++y) {
    int x0, x1, skipped;
    double s, t;
    if (!walk.Row(y, target.Bounds(), x0, x1, s, t)) continue;
    int32_t fs = ToFixed16(s + quad.source.x), ft = ToFixed16(t + quad.source.y);
    if (!ClipRow(clip, x0, x0, x1, skipped)) continue;
    fs = Advance(fs, ds, skipped);
    ft = Advance(ft, dt, skipped);
    uint8_t* mask = target.MaskRow(y);
    for (int x = x0; x < x1; ++x, fs += ds, ft += dt) {
      int tx = ClampTexelIndex(fs >> 16, xlo, xhi), ty = ClampTexelIndex(ft >> 16, ylo, yhi);
      if ((tex.texels[static_cast<size_t>(ty) * tex.width + tx] >> 24) > alphaCutoff) mask[x] = 1;
    }
  }
}

}  // namespace Raster

namespace {

// Pixel bounds a quad can touch (conservative), for skipping bands.
IntRect QuadBounds(const Matrix3x2& m, const Rect& r) {
  // An affine map takes the extremes of a rectangle to its corners, so four points are enough.
  Vector2 corners[4] = {m.MultiplyPoint({r.XMin(), r.YMin()}), m.MultiplyPoint({r.XMax(), r.YMin()}),
                        m.MultiplyPoint({r.XMin(), r.YMax()}), m.MultiplyPoint({r.XMax(), r.YMax()})};
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vector2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return {};
  // Keeps the conversion to int defined and the width below in range: at most about 200 million.
  auto clampI = [](float v) { return static_cast<int>(std::max(-1e8f, std::min(1e8f, v))); };
  // One pixel of margin on each side absorbs float rounding: x from 2.3 to 5.7 gives columns 1 to
  // 7, the last one excluded.
  int ix0 = clampI(std::floor(x0)) - 1, iy0 = clampI(std::floor(y0)) - 1;
  int ix1 = clampI(std::ceil(x1)) + 1, iy1 = clampI(std::ceil(y1)) + 1;
  return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

}  // namespace

IntRect QuadPixelBounds(const RasterQuad& quad) { return QuadBounds(quad.toTarget, QuadRegion(quad)); }

void RenderQueue::Clear(uint32_t color, const IntRect& clip) {
  Command c{Kind::Clear};
  c.color = color;
  c.clip = clip;
  commands_.push_back(c);
}

// Stores the quad's pixel bounds as the clip, so that PlayArea can skip it cheaply in bands it
// does not touch. The texture is kept as a pointer and has to live until the queue has been
// played.
void RenderQueue::Draw(const RasterQuad& quad, const IntRect& clip) {
  IntRect bounds = IntRect::Intersect(QuadBounds(quad.toTarget, QuadRegion(quad)), clip);
  if (bounds.Empty() || (quad.tint >> 24) == 0) return;
  Command c{Kind::Draw};
  c.quad = quad;
  c.clip = bounds;
  c.textureStamp = quad.texture ? quad.texture->stamp : 0;
  commands_.push_back(c);
}

void RenderQueue::WriteMask(const RasterQuad& quad, uint8_t alphaCutoff, const IntRect& clip) {
  if (quad.texture == nullptr) return;
  IntRect bounds = IntRect::Intersect(QuadBounds(quad.toTarget, QuadRegion(quad)), clip);
  if (bounds.Empty()) return;
  Command c{Kind::WriteMask};
  c.quad = quad;
  c.alphaCutoff = alphaCutoff;
  c.clip = bounds;
  c.textureStamp = quad.texture->stamp;
  commands_.push_back(c);
}

void RenderQueue::ClearMask(const IntRect& clip) {
  Command c{Kind::ClearMask};
  c.clip = clip;
  commands_.push_back(c);
}

namespace {

bool SameMatrix(const Matrix3x2& a, const Matrix3x2& b) {
  // Plain float comparison: -0 equals 0, and a NaN makes a matrix differ even from itself.
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

template <class T>
void HashIn(uint64_t& h, const T& v) {
  static_assert(std::is_trivially_copyable_v<T>);
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &v, sizeof(T));
  for (unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ull;  // FNV-1a
}

}  // namespace

bool RenderQueue::Command::SameAs(const Command& o) const {
  if (kind != o.kind || clip != o.clip) return false;
  switch (kind) {
    case Kind::Clear: return color == o.color;
    case Kind::ClearMask: return true;
    case Kind::WriteMask:
    case Kind::Draw: {
      const RasterQuad& a = quad;
      const RasterQuad& b = o.quad;
      // The texture's address alone is not enough; the stamp taken at recording has to match too.
      // The source rectangle is left out for solid quads, which do not use it.
      return (kind != Kind::WriteMask || alphaCutoff == o.alphaCutoff) && a.texture == b.texture &&
             textureStamp == o.textureStamp && (a.texture == nullptr || a.source == b.source) && a.region == b.region &&
             SameMatrix(a.toTarget, b.toTarget) && a.tint == b.tint && a.sampling == b.sampling && a.mask == b.mask;
    }
  }
  return false;
}

// Covers fewer fields than SameAs: source, region, sampling, mask and cutoff are missing. Commands
// that are the same hash alike, but equal hashes still need SameAs to confirm them.
uint64_t RenderQueue::Command::Hash() const {
  uint64_t h = 0xcbf29ce484222325ull;
  HashIn(h, kind);
  HashIn(h, clip);
  if (kind == Kind::Clear) HashIn(h, color);
  if (kind == Kind::Draw || kind == Kind::WriteMask) {
    HashIn(h, textureStamp);
    const Matrix3x2& m = quad.toTarget;
    for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) HashIn(h, v + 0.0f);  // -0 and 0 are the same drawing
    HashIn(h, quad.tint);
  }
  return h;
}

bool RenderQueue::WritesMask() const {
  return std::any_of(commands_.begin(), commands_.end(), [](const Command& c) { return c.kind == Kind::WriteMask; });
}

// Runs the commands in recorded order, since later quads cover earlier ones and masked draws
// depend on the mask as it stands at that point. Pixels and mask bytes outside `area` are not
// written, which lets threads play separate areas at the same time.
void RenderQueue::PlayArea(Framebuffer& target, const IntRect& area) const {
  if (WritesMask()) target.EnsureMask();
  for (const Command& c : commands_) {
    IntRect clip = IntRect::Intersect(c.clip, area);
    if (clip.Empty()) continue;
    switch (c.kind) {
      case Kind::Clear: Raster::Clear(target, c.color, clip); break;
      case Kind::Draw: Raster::Draw(target, c.quad, clip); break;
      case Kind::WriteMask: Raster::WriteMask(target, c.quad, c.alphaCutoff, clip); break;
      case Kind::ClearMask: Raster::ClearMask(target, clip); break;
    }
  }
}

struct RasterWorkers::Pool {
  std::vector<std::thread> threads;
  std::mutex mutex;
  std::condition_variable wake, done;
  // Rises by one with each job. A worker compares it with the last value it saw, so it joins a job
  // once and goes back to sleep after a false wake-up.
  uint64_t generation = 0;
  int busy = 0;
  bool quit = false;
  // The job being played.
  std::vector<IntRect> bands;
  const std::function<void(const IntRect&)>* play = nullptr;
  std::atomic<size_t> nextBand{0};

  void RunBands() {
    for (;;) {
      // Each band goes to exactly one thread, and quick threads take more of them. The count runs
      // past the end once per thread, which ends its loop.
      size_t band = nextBand.fetch_add(1, std::memory_order_relaxed);
      if (band >= bands.size()) return;
      (*play)(bands[band]);
    }
  }

  void Worker() {
    uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return quit || generation != seen; });
        if (quit) return;
        seen = generation;
      }
      // Runs without the lock, or the threads would draw one after another.
      RunBands();
      {
        std::lock_guard lock(mutex);
        // The last worker to finish wakes the caller waiting in PlayAreas.
        if (--busy == 0) done.notify_one();
      }
    }
  }
};

RasterWorkers::RasterWorkers(int threads) : pool_(std::make_unique<Pool>()) {
  if (!kThreadsAvailable) threads = 1;  // the calling thread draws every band
  if (threads <= 0) {
    unsigned hw = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when it does not know; that counts as one thread.
    threads = static_cast<int>(std::clamp(hw == 0 ? 1u : hw, 1u, 4u));
  }
  // Starts at 1 because the calling thread draws too: a count of 4 makes three workers.
  for (int i = 1; i < threads; ++i) pool_->threads.emplace_back([p = pool_.get()] { p->Worker(); });
}

RasterWorkers::~RasterWorkers() {
  {
    std::lock_guard lock(pool_->mutex);
    // Set under the lock, so a worker between its test and its sleep cannot miss the wake-up. The
    // threads are joined before the pool they point to is destroyed.
    pool_->quit = true;
  }
  pool_->wake.notify_all();
  for (auto& t : pool_->threads) t.join();
}

int RasterWorkers::ThreadCount() const { return static_cast<int>(pool_->threads.size()) + 1; }

void RasterWorkers::Play(const RenderQueue& queue, Framebuffer& target) {
  const IntRect all = target.Bounds();
  if (all.Empty()) return;
  // The mask and the texels are prepared here on the calling thread; left to the bands, several
  // threads could try to do it at once.
  if (queue.WritesMask()) target.EnsureMask();
  for (const RenderQueue::Command& c : queue.Commands())
    if (c.quad.texture != nullptr) EnsureTexels(*c.quad.texture);
  PlayAreas(std::span<const IntRect>(&all, 1), [&](const IntRect& band) { queue.PlayArea(target, band); });
}

// Plays the areas and returns when all of them are done. Areas must not overlap, since two threads
// could then write the same pixels, and the pool holds one job, so calls must not overlap either.
void RasterWorkers::PlayAreas(std::span<const IntRect> areas, const std::function<void(const IntRect&)>& play) {
  int64_t pixels = 0, rows = 0;
  for (const IntRect& a : areas) {
    if (a.Empty()) continue;
    pixels += static_cast<int64_t>(a.width) * a.height;
    rows += a.height;
  }
  if (pixels == 0) return;
  const int threads = ThreadCount();
  // A quarter of a tablet's screen or less: the calling thread alone, with no wake-ups.
  constexpr int64_t kAloneBelow = 640 * 1024;
  // 800 x 600 is 480000 pixels and stays on this thread; 1280 x 800 is 1024000 and is shared out.
  if (threads == 1 || pixels < kAloneBelow) {
    for (const IntRect& a : areas)
      if (!a.Empty()) play(a);
    return;
  }
  Pool& p = *pool_;
  // More bands than threads evens out scenes whose sprites crowd into one part of the screen.
  // Bands also keep the touched part of the framebuffer in the cache.
  const int64_t wanted = std::max(16, threads * 4);
  // With 1080 rows and 4 threads, 16 bands are wanted, so each gets 1080 / 16 rounded up, 68 rows,
  // and the last one 60. Small areas still get bands of at least 8 rows.
  const int bandRows = static_cast<int>(std::max<int64_t>(8, (rows + wanted - 1) / wanted));
  p.bands.clear();
  for (const IntRect& a : areas)
    for (int y = a.y; y < a.YMax(); y += bandRows) p.bands.push_back({a.x, y, a.width, std::min(bandRows, a.YMax() - y)});
  p.play = &play;
  p.nextBand.store(0);
  {
    std::lock_guard lock(p.mutex);
    // The bands, the function and the counter are set before the generation rises under the lock;
    // a worker that sees the new number sees them as well. Each worker is counted, even one that
    // finds no band left.
    p.busy = threads - 1;
    ++p.generation;
  }
  p.wake.notify_all();
  p.RunBands();
  std::unique_lock lock(p.mutex);
  // `play` belongs to the caller and the bands are reused by the next job, so returning before
  // each worker has reported would leave it with a dangling pointer.
  p.done.wait(lock, [&] { return p.busy == 0; });
}

}  // namespace puddle
