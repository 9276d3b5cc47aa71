#pragma once
// A developer's check of the partial redraw, for whole runs of the game: every frame is drawn into
// a framebuffer that is redrawn only where the frame changed and into one drawn whole, and the
// two must be equal, pixel for pixel. Headless runs do it with PUDDLE_VERIFY_REDRAW=FOLDER; the
// first frame that differs is reported, written to FOLDER as two PNG files, and ends the run.
#include <string>

#include "engine/render/Raster.hpp"

namespace puddle {

class RedrawCheck {
 public:
  explicit RedrawCheck(std::string folder) : folder_(std::move(folder)) {}
  // Draws the current frame both ways; false (after the report) when they differ.
  bool Frame();
  long long FramesCompared() const { return compared_; }

 private:
  std::string folder_;
  Framebuffer redrawn_, whole_;
  long long frames_ = 0;
  long long compared_ = 0;
};

}  // namespace puddle
