/*
 * Finds the parts of the screen that differ between two recorded frames. DiffFrames strips the
 * commands equal at both ends, walks the middle to pair up equal commands in order, and marks the
 * clip of each unpaired one in a DamageGrid. The grid then joins its marked tiles into rectangles
 * that do not overlap. Missing a match only costs extra drawing, while a false match would leave
 * stale pixels.
 */
#include "engine/render/FrameDamage.hpp"

#include <algorithm>

namespace puddle {

int64_t FrameDamage::Area() const {
  int64_t area = 0;
  for (const IntRect& r : rects) area += static_cast<int64_t>(r.width) * r.height;
  return area;
}

FrameDamage FrameDamage::Whole(const IntRect& bounds) {
  FrameDamage d;
  if (!bounds.Empty()) d.rects.push_back(bounds);
  d.whole = true;
  return d;
}

DamageGrid::DamageGrid(const IntRect& bounds) : bounds_(bounds) {
  if (bounds.Empty()) return;
  // Rounded up so the edge is covered: a width of 100 gives 7 columns, the last one 4 pixels wide.
  columns_ = (bounds.width + kDamageTile - 1) / kDamageTile;
  rows_ = (bounds.height + kDamageTile - 1) / kDamageTile;
  tiles_.assign(static_cast<size_t>(columns_) * rows_, 0);
}

void DamageGrid::Mark(const IntRect& rect) {
  IntRect r = IntRect::Intersect(rect, bounds_);
  if (r.Empty()) return;
  // The - 1 makes the last tile inclusive: with bounds at 0, pixels 16 to 31 have XMax 32 and mark
  // only column 1.
  const int c0 = (r.x - bounds_.x) / kDamageTile, c1 = (r.XMax() - 1 - bounds_.x) / kDamageTile;
  const int r0 = (r.y - bounds_.y) / kDamageTile, r1 = (r.YMax() - 1 - bounds_.y) / kDamageTile;
  for (int row = r0; row <= r1; ++row) {
    uint8_t* line = tiles_.data() + static_cast<size_t>(row) * columns_;
    std::fill(line + c0, line + c1 + 1, uint8_t{1});
  }
  any_ = true;
}

std::vector<IntRect> DamageGrid::Rectangles() const {
  std::vector<IntRect> done;
  if (!any_) return done;
  // Runs of tiles in a row; a run that continues one of the row above with the same columns grows it.
  struct Open {
    int c0, c1, r0, r1;  // tiles, ends exclusive
  };
  std::vector<Open> open, next;
  auto close = [&](const Open& o) {
    IntRect px{bounds_.x + o.c0 * kDamageTile, bounds_.y + o.r0 * kDamageTile, (o.c1 - o.c0) * kDamageTile,
               (o.r1 - o.r0) * kDamageTile};
    // Tiles on the right and bottom may reach past the bounds, so the result is cut back.
    done.push_back(IntRect::Intersect(px, bounds_));
  };
  // The pass past the last row has an empty next, which closes the runs still open.
  for (int row = 0; row <= rows_; ++row) {
    next.clear();
    if (row < rows_) {
      const uint8_t* line = tiles_.data() + static_cast<size_t>(row) * columns_;
      for (int c = 0; c < columns_;) {
        if (!line[c]) {
          ++c;
          continue;
        }
        int end = c;
        while (end < columns_ && line[end]) ++end;
        next.push_back({c, end, row, row + 1});
        c = end;
      }
    }
    for (const Open& o : open) {
      auto same = std::find_if(next.begin(), next.end(), [&](const Open& n) { return n.c0 == o.c0 && n.c1 == o.c1; });
      if (same != next.end()) {
        // The run found below takes over the start row, so the swap carries one growing rectangle
        // down.
        same->r0 = o.r0;
      } else {
        close(o);
      }
    }
    std::swap(open, next);
  }
  // Very scattered damage (many small particles) becomes one rectangle per band of tile rows:
  // each rectangle costs a pass over the frame's commands.
  constexpr size_t kMostRectangles = 96;
  if (done.size() > kMostRectangles) {
    std::vector<IntRect> bands;
    for (int row = 0; row < rows_; ++row) {
      const uint8_t* line = tiles_.data() + static_cast<size_t>(row) * columns_;
      const uint8_t* first = std::find(line, line + columns_, uint8_t{1});
      if (first == line + columns_) continue;
      // A band spans from the first to the last marked tile, gaps included, which adds damage but
      // never loses any.
      int c0 = static_cast<int>(first - line), c1 = columns_;
      while (!line[c1 - 1]) --c1;
      IntRect px = IntRect::Intersect(
          {bounds_.x + c0 * kDamageTile, bounds_.y + row * kDamageTile, (c1 - c0) * kDamageTile, kDamageTile}, bounds_);
      if (!bands.empty() && bands.back().x == px.x && bands.back().width == px.width && bands.back().YMax() == px.y)
        bands.back().height += px.height;
      else bands.push_back(px);
    }
    return bands;
  }
  return done;
}

namespace {

using Command = RenderQueue::Command;

}  // namespace

FrameDamage DiffFrames(std::span<const Command> before, std::span<const Command> after, const IntRect& bounds) {
  FrameDamage damage;
  size_t begin = 0;
  size_t endBefore = before.size(), endAfter = after.size();
  while (begin < endBefore && begin < endAfter && before[begin].SameAs(after[begin])) ++begin;
  // The tests against begin keep the suffix off the prefix: for A B before and A B B after, the
  // prefix takes two and the added B remains.
  while (endBefore > begin && endAfter > begin && before[endBefore - 1].SameAs(after[endAfter - 1])) {
    --endBefore;
    --endAfter;
  }
  damage.unchangedPrefix = begin;
  if (begin == endBefore && begin == endAfter) return damage;

  DamageGrid grid(bounds);
  std::vector<uint64_t> hb(endBefore - begin), ha(endAfter - begin);
  for (size_t i = begin; i < endBefore; ++i) hb[i - begin] = before[i].Hash();
  for (size_t i = begin; i < endAfter; ++i) ha[i - begin] = after[i].Hash();
  // The hash turns unequal pairs away cheaply; SameAs decides, so a collision cannot hide a
  // change.
  auto same = [&](size_t b, size_t a) { return hb[b - begin] == ha[a - begin] && before[b].SameAs(after[a]); };

  // A greedy walk that keeps the order: equal commands pass; otherwise the nearer of "some old
  // commands are gone" and "some new commands came" within a short look-ahead, else both changed.
  constexpr size_t kLookAhead = 24;
  size_t b = begin, a = begin;
  while (b < endBefore && a < endAfter) {
    if (same(b, a)) {
      ++b;
      ++a;
      continue;
    }
    size_t gone = 0, came = 0;
    for (size_t d = 1; d <= kLookAhead && b + d < endBefore; ++d)
      if (same(b + d, a)) {
        gone = d;
        break;
      }
    for (size_t d = 1; d <= kLookAhead && a + d < endAfter; ++d)
      if (same(b, a + d)) {
        came = d;
        break;
      }
    // For A B C before and B C Y after, A is gone by one step, B and C pass, and Y is marked after
    // the loop. On a tie the old commands go first: A B turned into B A marks only A, at both its
    // places.
    if (gone != 0 && (came == 0 || gone <= came)) {
      for (size_t k = 0; k < gone; ++k) grid.Mark(before[b + k].clip);
      b += gone;
    } else if (came != 0) {
      for (size_t k = 0; k < came; ++k) grid.Mark(after[a + k].clip);
      a += came;
    } else {
      grid.Mark(before[b++].clip);
      grid.Mark(after[a++].clip);
    }
  }
  for (; b < endBefore; ++b) grid.Mark(before[b].clip);
  for (; a < endAfter; ++a) grid.Mark(after[a].clip);
  damage.rects = grid.Rectangles();
  return damage;
}

}  // namespace puddle
