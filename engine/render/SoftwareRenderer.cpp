#include "engine/render/SoftwareRenderer.hpp"

#include "engine/render/RasterSpans.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace puddle {

SoftwareRenderer::SoftwareRenderer(int threads) : workers_(std::make_unique<RasterWorkers>(threads)) {}
SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::SetThreadCount(int threads) { workers_ = std::make_unique<RasterWorkers>(threads); }
int SoftwareRenderer::ThreadCount() const { return workers_->ThreadCount(); }

size_t SoftwareRenderer::OpaqueKeyHash::operator()(const OpaqueKey& k) const {
  return std::hash<uint64_t>()(k.stamp) ^ (std::hash<const void*>()(k.texture) << 1) ^
         (static_cast<size_t>(k.source.x) * 73856093u) ^ (static_cast<size_t>(k.source.y) * 19349663u) ^
         (static_cast<size_t>(k.source.width) * 83492791u) ^ static_cast<size_t>(k.source.height);
}

SoftwareRenderer::TexelFacts& SoftwareRenderer::Facts(const RasterQuad& quad) {
  if (facts_.size() > 4096) facts_.clear();  // textures come and go with scenes
  return facts_[OpaqueKey{quad.texture, quad.texture->stamp, quad.source}];
}

bool SoftwareRenderer::Opaque(const RasterQuad& quad) {
  if (quad.texture == nullptr) return true;  // a solid quad is its tint, opaque when the tint is
  TexelFacts& facts = Facts(quad);
  if (facts.opaque < 0) {
    EnsureTexels(*quad.texture);
    facts.opaque = quad.texture->IsOpaque(quad.source) ? 1 : 0;
  }
  return facts.opaque != 0;
}

bool SoftwareRenderer::Uniform(const RasterQuad& quad, uint32_t& texel) {
  TexelFacts& facts = Facts(quad);
  if (facts.uniform < 0) {
    EnsureTexels(*quad.texture);
    facts.uniform = quad.texture->IsUniform(quad.source, facts.texel) ? 1 : 0;
  }
  texel = facts.texel;
  return facts.uniform != 0;
}

namespace {

bool SourceInside(const RasterQuad& q) {
  const IntRect& s = q.source;
  return !s.Empty() && s.x >= 0 && s.y >= 0 && s.XMax() <= q.texture->width && s.YMax() <= q.texture->height;
}

}  // namespace

const std::vector<RenderQueue::Command>& SoftwareRenderer::Playable(const std::vector<RenderQueue::Command>& commands,
                                                                    size_t from) {
  played_.clear();
  for (size_t i = from; i < commands.size(); ++i) {
    const RenderQueue::Command& c = commands[i];
    if (c.kind != RenderQueue::Kind::Draw || c.quad.texture == nullptr || !SourceInside(c.quad)) continue;
    uint32_t texel;
    if (!Uniform(c.quad, texel)) continue;
    if (played_.empty()) played_.assign(commands.begin(), commands.end());
    // Every sample of a one-colour picture, nearest or bilinear, is that colour; tinted as the
    // span kernels tint it. The quad keeps its local region, so it covers the same pixels.
    RasterQuad& q = played_[i].quad;
    q.region = QuadRegion(c.quad);
    q.tint = raster_spans::TintPixel(texel, c.quad.tint);
    q.texture = nullptr;
  }
  return played_.empty() ? commands : played_;
}

bool SoftwareRenderer::CoversOpaquely(const RenderQueue::Command& c, const IntRect& rect) {
  if (c.kind != RenderQueue::Kind::Draw || !c.clip.Contains(rect)) return false;
  const RasterQuad& q = c.quad;
  if (q.mask != MaskTest::None || (q.tint >> 24) != 255) return false;
  const Matrix3x2& m = q.toTarget;
  if (m.b != 0.0f || m.c != 0.0f || m.a == 0.0f || m.d == 0.0f) return false;
  // Pixels lying wholly inside an upright quad have their centres inside it: every one is drawn.
  const Rect region = QuadRegion(q);
  double x0 = static_cast<double>(m.a) * region.XMin() + m.tx, x1 = static_cast<double>(m.a) * region.XMax() + m.tx;
  double y0 = static_cast<double>(m.d) * region.YMin() + m.ty, y1 = static_cast<double>(m.d) * region.YMax() + m.ty;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  if (!(std::ceil(x0) <= rect.x && rect.XMax() <= std::floor(x1) && std::ceil(y0) <= rect.y && rect.YMax() <= std::floor(y1)))
    return false;
  if (q.texture != nullptr && !SourceInside(q)) return false;
  return Opaque(q);
}

size_t SoftwareRenderer::FirstVisibleCommand(const RenderQueue& frame, const IntRect& rect) {
  const auto& commands = frame.Commands();
  for (size_t i = commands.size(); i-- > 0;) {
    const auto& c = commands[i];
    if (c.kind == RenderQueue::Kind::Clear && c.clip.Contains(rect)) return i;  // a clear covers too
    if (CoversOpaquely(c, rect)) return i;
  }
  return 0;
}

namespace {

using Command = RenderQueue::Command;

bool IsMaskWork(const Command& c) { return c.kind == RenderQueue::Kind::WriteMask || c.kind == RenderQueue::Kind::ClearMask; }

void PlayOne(const Command& c, Framebuffer& target, const IntRect& clip) {
  switch (c.kind) {
    case RenderQueue::Kind::Clear: Raster::Clear(target, c.color, clip); break;
    case RenderQueue::Kind::Draw: Raster::Draw(target, c.quad, clip); break;
    case RenderQueue::Kind::WriteMask: Raster::WriteMask(target, c.quad, c.alphaCutoff, clip); break;
    case RenderQueue::Kind::ClearMask: Raster::ClearMask(target, clip); break;
  }
}

// Commands [begin, end) limited to `area`; before `first` only the mask work (what is drawn there
// is hidden under an opaque layer, but the mask is still needed by what comes after).
void PlayRange(const std::vector<Command>& commands, size_t begin, size_t first, size_t end, Framebuffer& target,
               const IntRect& area) {
  for (size_t i = begin; i < end; ++i) {
    const Command& c = commands[i];
    if (i < first && !IsMaskWork(c)) continue;
    IntRect clip = IntRect::Intersect(c.clip, area);
    if (!clip.Empty()) PlayOne(c, target, clip);
  }
}

// Frames must keep their first commands this long before those join the static layers.
constexpr int kStableFramesToGrow = 30;

}  // namespace

// The layers are still those of this frame: the same drawings from the first layer on (what
// comes before it is hidden, or mask work that is done again from the frame itself).
static bool LayersStillHold(const Framebuffer::StaticLayers& layers, const std::vector<Command>& commands) {
  if (!layers.pixels || layers.commands.empty() || layers.commands.size() > commands.size()) return false;
  for (size_t i = layers.firstLayer; i < layers.commands.size(); ++i)
    if (!layers.commands[i].SameAs(commands[i])) return false;
  return true;
}

// The pixels kept to take joined drawings out of the layers again, at most, as a share of the
// screen's: drawings that join beyond it can only be taken out by drawing the layers anew.
constexpr int64_t kMostUndoPixelsPerScreen = 2;  // half a screen

// Keeps what the layers show under commands [have, grow) before they join. False when they must
// not join: too large to keep what they cover while a picture in the layers has given its texels
// back (a change in them would read it again at once).
static bool SaveUnder(Framebuffer::StaticLayers& layers, const std::vector<Command>& commands, size_t have, size_t grow,
                      const IntRect& bounds) {
  Framebuffer::StaticLayers::Undo undo;
  undo.begin = have;
  undo.end = grow;
  int64_t area = 0;
  for (const auto& u : layers.undo) area += static_cast<int64_t>(u.pixels.size());
  for (size_t i = have; i < grow; ++i) {
    const IntRect r = IntRect::Intersect(commands[i].clip, bounds);
    if (r.Empty()) continue;
    undo.rects.push_back(r);
    area += static_cast<int64_t>(r.width) * r.height;
  }
  if (area * kMostUndoPixelsPerScreen > static_cast<int64_t>(bounds.width) * bounds.height) {
    for (size_t i = layers.firstLayer; i < have; ++i)
      if (commands[i].quad.texture != nullptr && commands[i].quad.texture->texels.empty()) return false;
    layers.undo.clear();  // what joined before can no longer be taken out either
    return true;
  }
  const Framebuffer& base = *layers.pixels;
  for (const IntRect& r : undo.rects)
    for (int y = r.y; y < r.YMax(); ++y) undo.pixels.insert(undo.pixels.end(), base.Row(y) + r.x, base.Row(y) + r.XMax());
  layers.undo.push_back(std::move(undo));
  return true;
}

size_t SoftwareRenderer::KeptLayers(const RenderQueue& frame, Framebuffer& target) {
  Framebuffer::StaticLayers& layers = target.Layers();
  const std::vector<Command>& commands = frame.Commands();
  if (LayersStillHold(layers, commands)) return layers.commands.size();
  // The same background under a joined drawing that changed: back to the layers before it.
  const size_t cover = layers.firstLayer;
  if (!layers.pixels || layers.commands.size() <= cover + 1 || commands.size() <= cover ||
      !layers.commands[cover].SameAs(commands[cover]) || FirstVisibleCommand(frame, target.Bounds()) != cover)
    return 0;
  size_t same = cover + 1;
  while (same < layers.commands.size() && same < commands.size() && layers.commands[same].SameAs(commands[same])) ++same;
  Framebuffer& base = *layers.pixels;
  while (layers.commands.size() > same && !layers.undo.empty() && layers.undo.back().end == layers.commands.size()) {
    // Every rectangle was saved from the layers as they were before the group joined, so the
    // order they are put back in does not matter.
    const auto& undo = layers.undo.back();
    const uint32_t* saved = undo.pixels.data();
    for (const IntRect& r : undo.rects)
      for (int y = r.y; y < r.YMax(); ++y, saved += r.width)
        std::memcpy(base.Row(y) + r.x, saved, static_cast<size_t>(r.width) * sizeof(uint32_t));
    layers.commands.erase(layers.commands.begin() + static_cast<std::ptrdiff_t>(undo.begin), layers.commands.end());
    layers.undo.pop_back();
  }
  if (layers.commands.size() > same) return 0;  // joined before what can be taken out
  layers.recentRuns.clear();
  return layers.commands.size();
}

void SoftwareRenderer::UpdateStaticLayers(const RenderQueue& frame, const std::vector<Command>& played, Framebuffer& target) {
  Framebuffer::StaticLayers& layers = target.Layers();
  const std::vector<Command>& commands = frame.Commands();
  const IntRect bounds = target.Bounds();
  if (LayersStillHold(layers, commands)) {
    // How far past the layers the frame went on as the one before (it is still in `target`).
    size_t run = layers.commands.size();
    if (target.ShowsRecordedFrame()) {
      const std::vector<Command>& before = target.ShownFrame();
      while (run < commands.size() && run < before.size() && commands[run].SameAs(before[run])) ++run;
    }
    layers.recentRuns.push_back(run);
    if (layers.recentRuns.size() > static_cast<size_t>(kStableFramesToGrow)) layers.recentRuns.erase(layers.recentRuns.begin());
    // Drawings after them that have not changed for a while join them, up to the first that
    // uses a mask (the composited layers keep no mask of their own).
    if (layers.recentRuns.size() < static_cast<size_t>(kStableFramesToGrow)) return;
    const size_t stable = *std::min_element(layers.recentRuns.begin(), layers.recentRuns.end());
    const size_t have = layers.commands.size();
    size_t grow = have;
    while (grow < stable && commands[grow].kind == RenderQueue::Kind::Draw && commands[grow].quad.mask == MaskTest::None) ++grow;
    if (grow == have) return;
    if (!SaveUnder(layers, commands, have, grow, bounds)) return;
    Framebuffer& base = *layers.pixels;
    workers_->PlayAreas(std::span<const IntRect>(&bounds, 1),
                        [&](const IntRect& band) { PlayRange(played, have, have, grow, base, band); });
    layers.commands.assign(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(grow));
    layers.recentRuns.clear();
    return;
  }
  // The layers start at the last opaque drawing that covers the whole screen (a background):
  // it hides everything before it, so it alone is the first layer.
  layers.commands.clear();
  layers.undo.clear();
  const size_t cover = commands.empty() ? 0 : FirstVisibleCommand(frame, bounds);
  if (commands.empty() || !CoversOpaquely(commands[cover], bounds)) {
    layers.pixels.reset();  // nothing worth keeping: the memory goes
    return;
  }
  if (!layers.pixels) layers.pixels = std::make_unique<Framebuffer>(bounds.width, bounds.height);
  Framebuffer& base = *layers.pixels;
  workers_->PlayAreas(std::span<const IntRect>(&bounds, 1),
                      [&](const IntRect& band) { PlayOne(played[cover], base, IntRect::Intersect(played[cover].clip, band)); });
  layers.commands.assign(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(cover + 1));
  layers.firstLayer = cover;
  layers.recentRuns.clear();
}

// Tells the textures drawn only inside the still layers (and not again after them) that this
// frame did not need their texels, when the layers can go back to their background without
// drawing it again (else a change in them would read its texels again at once). Those hidden
// under the background are left alone: they are drawn again as soon as it goes.
static void NoteBakedTextures(const std::vector<Command>& commands, const Framebuffer::StaticLayers& layers) {
  const size_t firstLayer = layers.firstLayer;
  const size_t layered = std::min(layers.commands.size(), commands.size());
  if (!layers.pixels || layered <= firstLayer) return;
  if (layered > firstLayer + 1 && (layers.undo.empty() || layers.undo.front().begin != firstLayer + 1)) return;
  std::unordered_set<const RasterTexture*> later;
  for (size_t i = 0; i < commands.size(); ++i)
    if (commands[i].quad.texture != nullptr && (i >= layered || IsMaskWork(commands[i]))) later.insert(commands[i].quad.texture);
  std::unordered_set<const RasterTexture*> noted;
  for (size_t i = firstLayer; i < layered; ++i) {
    const RasterTexture* t = commands[i].quad.texture;
    if (t != nullptr && commands[i].kind == RenderQueue::Kind::Draw && !later.count(t) && noted.insert(t).second) BakedTexels(*t);
  }
}

void SoftwareRenderer::DrawWhole(const RenderQueue& frame, Framebuffer& target) {
  const std::vector<Command>& commands = frame.Commands();
  target.Layers() = {};
  target.ForgetShownFrame();
  const IntRect bounds = target.Bounds();
  if (commands.empty() || bounds.Empty()) return;
  // What the frame's background hides is not drawn, so its texels are not needed.
  const size_t first = FirstVisibleCommand(frame, bounds);
  for (size_t i = 0; i < commands.size(); ++i)
    if (commands[i].quad.texture != nullptr && commands[i].kind != RenderQueue::Kind::Clear &&
        (i >= first || IsMaskWork(commands[i])))
      EnsureTexels(*commands[i].quad.texture);
  const std::vector<Command>& played = Playable(commands, first);
  if (frame.WritesMask()) target.EnsureMask();
  workers_->PlayAreas(std::span<const IntRect>(&bounds, 1),
                      [&](const IntRect& band) { PlayRange(played, 0, first, played.size(), target, band); });
}

FrameDamage SoftwareRenderer::Draw(const RenderQueue& frame, Framebuffer& target) {
  const IntRect bounds = target.Bounds();
  const std::vector<Command>& commands = frame.Commands();
  FrameDamage damage =
      target.ShowsRecordedFrame() ? DiffFrames(target.ShownFrame(), commands, bounds) : FrameDamage::Whole(bounds);
  const Framebuffer::StaticLayers& kept = target.Layers();
  if (damage.Empty()) {
    // A still frame began as the one before all through.
    auto& runs = target.Layers().recentRuns;
    runs.push_back(commands.size());
    if (runs.size() > static_cast<size_t>(kStableFramesToGrow)) runs.erase(runs.begin());
    if (kept.pixels) NoteBakedTextures(commands, kept);
    return damage;
  }
  // Every texture this frame may read is read back first, here on this thread: those after the
  // still layers that hold (those that join them included), or, when the layers are made anew,
  // from the background on that hides all before it; mask work always.
  const size_t holding = KeptLayers(frame, target);
  const size_t from = holding > 0 ? holding : (commands.empty() ? 0 : FirstVisibleCommand(frame, bounds));
  for (size_t i = 0; i < commands.size(); ++i)
    if (commands[i].quad.texture != nullptr && commands[i].kind != RenderQueue::Kind::Clear &&
        (i >= from || IsMaskWork(commands[i])))
      EnsureTexels(*commands[i].quad.texture);
  const std::vector<Command>& played = Playable(commands, from);
  UpdateStaticLayers(frame, played, target);
  if (frame.WritesMask()) target.EnsureMask();
  const Framebuffer::StaticLayers& layers = target.Layers();
  const size_t layered = layers.pixels ? layers.commands.size() : 0;
  // What each rectangle starts from is settled here, on this thread (the opacity answers are kept).
  std::vector<size_t> first(damage.rects.size());
  for (size_t i = 0; i < damage.rects.size(); ++i) first[i] = FirstVisibleCommand(frame, damage.rects[i]);
  const std::vector<IntRect>& areas = damage.rects;
  workers_->PlayAreas(areas, [&](const IntRect& band) {
    size_t area = 0;
    while (area + 1 < areas.size() && !areas[area].Contains(band)) ++area;
    if (first[area] >= layered) {
      PlayRange(played, 0, first[area], played.size(), target, band);
      return;
    }
    // The static layers come as they were composited; their mask work is done again.
    const Framebuffer& base = *layers.pixels;
    for (int y = band.y; y < band.YMax(); ++y)
      std::memcpy(target.Row(y) + band.x, base.Row(y) + band.x, static_cast<size_t>(band.width) * sizeof(uint32_t));
    for (size_t i = 0; i < layered; ++i)
      if (IsMaskWork(commands[i])) {
        IntRect clip = IntRect::Intersect(commands[i].clip, band);
        if (!clip.Empty()) PlayOne(commands[i], target, clip);
      }
    PlayRange(played, layered, layered, played.size(), target, band);
  });
  target.SetShownFrame(commands);
  NoteBakedTextures(commands, layers);
  return damage;
}

}  // namespace puddle
