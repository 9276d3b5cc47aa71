/*
 * Fits the four edge walls to what the main camera shows: two opposite corners of the viewport are
 * turned into world points, and these go to FitEdgeWalls together with the width and height worked
 * out from them. A main camera must exist by then.
 */
#include "games/game07/Wall.hpp"

#include <cmath>
#include <sstream>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "games/common/EdgeWalls.hpp"

namespace Quibblo::Game07 {

void Wall::game07_init() {
  puddle::Camera* camera = puddle::Camera::Main();
  if (camera == nullptr) {
    puddle::Log::Warning("Wall on '" + Owner().Path() + "': no main camera, the walls keep their layout sizes.");
    return;
  }
  const puddle::Vector3 min = camera->ViewportToWorldPoint({0, 0, 0});
  const puddle::Vector3 max = camera->ViewportToWorldPoint({1, 1, 0});
  // The camera looks at the origin: the view reaches as far on either side.
  const float width = std::abs(max.x) + std::abs(min.x);
  // Corners at y -4.5 and 4.5 give 9. The sum equals max minus min only while the origin lies
  // between the two corners.
  const float height = std::abs(max.y) + std::abs(min.y);
  std::ostringstream line;
  line << "camera:min=" << min.x << "," << min.y << " :max=" << max.x << "," << max.y << ":viewportWidth=" << width
       << ":viewportHeight=" << height;
  puddle::Log::Debug(line.str());
  Common::FitEdgeWalls({wallTop.Get(), wallBottom.Get(), wallRight.Get(), wallLeft.Get()}, {min.x, min.y}, {max.x, max.y}, width,
                       height, kThickness, kExtraWidth);
}

}  // namespace Quibblo::Game07
