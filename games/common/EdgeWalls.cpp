/*
 * Sizes and places up to four box colliders around a rectangle, leaving unset ones untouched.
 */
#include "games/common/EdgeWalls.hpp"

namespace Quibblo::Common {

void FitEdgeWalls(const EdgeWalls& walls, puddle::Vector2 lower, puddle::Vector2 upper, float width, float height,
                  float thickness, float extraWidth) {
  // Offsets place a wall's centre, so half the thickness puts its inner face on the edge: upper.y
  // 4 and thickness 5 give 6.5.
  const float half = thickness / 2;
  if (walls.top) {
    walls.top->SetSize({width + extraWidth, thickness});
    walls.top->SetOffset({0, upper.y + half});
  }
  if (walls.bottom) {
    walls.bottom->SetSize({width + extraWidth, thickness});
    walls.bottom->SetOffset({0, lower.y - half});
  }
  if (walls.right) {
    walls.right->SetSize({thickness, height});
    walls.right->SetOffset({upper.x + half, 0});
  }
  if (walls.left) {
    walls.left->SetSize({thickness, height});
    walls.left->SetOffset({lower.x - half, 0});
  }
}

}  // namespace Quibblo::Common
