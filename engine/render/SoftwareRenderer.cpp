#include "engine/render/SoftwareRenderer.hpp"

#include <cmath>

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

bool SoftwareRenderer::Opaque(const RasterQuad& quad) {
  if (quad.texture == nullptr) return true;  // a solid quad is its tint, opaque when the tint is
  OpaqueKey key{quad.texture, quad.texture->stamp, quad.source};
  auto it = opaque_.find(key);
  if (it != opaque_.end()) return it->second;
  if (opaque_.size() > 4096) opaque_.clear();  // textures come and go with scenes
  bool opaque = quad.texture->IsOpaque(quad.source);
  opaque_.emplace(key, opaque);
  return opaque;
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
  if (q.texture != nullptr) {
    const IntRect& s = q.source;
    if (s.Empty() || s.x < 0 || s.y < 0 || s.XMax() > q.texture->width || s.YMax() > q.texture->height) return false;
  }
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

void PlayFrom(const RenderQueue& frame, size_t first, Framebuffer& target, const IntRect& area) {
  const auto& commands = frame.Commands();
  for (size_t i = 0; i < commands.size(); ++i) {
    const auto& c = commands[i];
    const bool maskWork = c.kind == RenderQueue::Kind::WriteMask || c.kind == RenderQueue::Kind::ClearMask;
    if (i < first && !maskWork) continue;
    IntRect clip = IntRect::Intersect(c.clip, area);
    if (clip.Empty()) continue;
    switch (c.kind) {
      case RenderQueue::Kind::Clear: Raster::Clear(target, c.color, clip); break;
      case RenderQueue::Kind::Draw: Raster::Draw(target, c.quad, clip); break;
      case RenderQueue::Kind::WriteMask: Raster::WriteMask(target, c.quad, c.alphaCutoff, clip); break;
      case RenderQueue::Kind::ClearMask: Raster::ClearMask(target, clip); break;
    }
  }
}

}  // namespace

FrameDamage SoftwareRenderer::Draw(const RenderQueue& frame, Framebuffer& target) {
  const IntRect bounds = target.Bounds();
  FrameDamage damage = target.ShowsRecordedFrame() ? DiffFrames(target.ShownFrame(), frame.Commands(), bounds)
                                                   : FrameDamage::Whole(bounds);
  if (damage.Empty()) return damage;
  // What each rectangle starts from is settled here, on this thread (the opacity answers are kept).
  std::vector<size_t> first(damage.rects.size());
  for (size_t i = 0; i < damage.rects.size(); ++i) first[i] = FirstVisibleCommand(frame, damage.rects[i]);
  const std::vector<IntRect>& areas = damage.rects;
  workers_->PlayAreas(areas, [&](const IntRect& band) {
    size_t area = 0;
    while (area + 1 < areas.size() && !areas[area].Contains(band)) ++area;
    PlayFrom(frame, first[area], target, band);
  });
  target.SetShownFrame(frame.Commands());
  return damage;
}

}  // namespace puddle
