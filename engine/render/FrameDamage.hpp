#pragma once
// Which parts of the screen a new frame changes. Two recorded frames are compared command by
// command, in order: a command found in both (the same drawing, in the same order relative to the
// other commands found in both) leaves its pixels as they are; the bounds of every other command,
// of the old frame and of the new (moved, changed, added, removed, reordered), are damaged. Pixels
// outside the damage see the same drawing in both frames, so redrawing only the damage gives the
// frame drawn whole.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Raster.hpp"

namespace puddle {

struct FrameDamage {
  std::vector<IntRect> rects;  // inside the screen, not overlapping; none: nothing changed
  bool whole = false;          // the whole screen, because there was no frame to compare with
  size_t unchangedPrefix = 0;  // how many of the new frame's first commands are the old frame's

  bool Empty() const { return rects.empty(); }
  int64_t Area() const;
  static FrameDamage Whole(const IntRect& bounds);
};

// Damage is kept in tiles of this many pixels square, and merged into few rectangles.
inline constexpr int kDamageTile = 16;

FrameDamage DiffFrames(std::span<const RenderQueue::Command> before, std::span<const RenderQueue::Command> after,
                       const IntRect& bounds);

// Marks tiles of the screen and hands them back as rectangles.
class DamageGrid {
 public:
  explicit DamageGrid(const IntRect& bounds);
  void Mark(const IntRect& rect);
  bool Any() const { return any_; }
  std::vector<IntRect> Rectangles() const;

 private:
  IntRect bounds_;
  int columns_ = 0, rows_ = 0;
  std::vector<uint8_t> tiles_;
  bool any_ = false;
};

}  // namespace puddle
