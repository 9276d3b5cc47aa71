/*
 * Draws one recorded frame twice, over the kept picture and again from nothing, and compares the
 * two word by word. The first difference writes both pictures, logs its position and ends the
 * comparison.
 */
#include "engine/render/RedrawCheck.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/RenderSystem.hpp"

namespace puddle {

bool RedrawCheck::Frame() {
  const int w = std::max(1, Screen::Width()), h = std::max(1, Screen::Height());
  if (redrawn_.Width() != w || redrawn_.Height() != h) {
    redrawn_.Resize(w, h);
    whole_.Resize(w, h);
  }
  RenderSystem& system = RenderSystem::Instance();
  const RenderQueue& frame = system.Record(w, h);
  const FrameDamage damage = system.Software().Draw(frame, redrawn_);
  // Counted before the test, so an unchanged frame is compared only when its number is a multiple
  // of 30: 30, 60 and so on.
  ++frames_;
  // Frames that changed nothing are compared now and then: they are the cheap ones to get wrong.
  if (damage.Empty() && frames_ % 30 != 0) return true;
  // Otherwise this draw too would repaint only what changed since the frame whole_ shows, and a
  // change missed by the damage tracking could be missing from both pictures.
  whole_.ForgetShownFrame();
  system.Software().Draw(frame, whole_);
  ++compared_;
  for (int y = 0; y < h; ++y) {
    const uint32_t* a = redrawn_.Row(y);
    const uint32_t* b = whole_.Row(y);
    for (int x = 0; x < w; ++x) {
      if (a[x] == b[x]) continue;
      std::filesystem::create_directories(folder_);
      const std::string redrawnPng = (std::filesystem::path(folder_) / "redrawn.png").string();
      const std::string wholePng = (std::filesystem::path(folder_) / "whole.png").string();
      redrawn_.WritePng(redrawnPng);
      whole_.WritePng(wholePng);
      Log::Error("Redraw check: frame " + std::to_string(frames_) + " redrawn in parts differs from it drawn whole at (" +
                 std::to_string(x) + ", " + std::to_string(y) + "); see " + redrawnPng + " and " + wholePng);
      return false;
    }
  }
  return true;
}

}  // namespace puddle
