#pragma once
// Four box colliders just outside a rectangle of the world (the screen's edges, for slimes that
// bounce about it): each wall is `thickness` thick, the top and bottom ones reach `extraWidth`
// beyond the sides so that nothing slips out at a corner. A wall left unset is skipped.
#include "engine/core/Math.hpp"
#include "engine/physics/BoxCollider2D.hpp"

namespace Quibblo::Common {

struct EdgeWalls {
  puddle::BoxCollider2D* top = nullptr;
  puddle::BoxCollider2D* bottom = nullptr;
  puddle::BoxCollider2D* right = nullptr;
  puddle::BoxCollider2D* left = nullptr;
};

// `lower` and `upper` are the rectangle's corners; `width` and `height` the lengths of the walls
// across it (the top and bottom ones get `extraWidth` more).
void FitEdgeWalls(const EdgeWalls& walls, puddle::Vector2 lower, puddle::Vector2 upper, float width, float height,
                  float thickness = 5, float extraWidth = 10);

}  // namespace Quibblo::Common
