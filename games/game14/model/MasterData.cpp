/*
 * Checks the tuning value that hanabiStart::Update adds to a rocket's height, so the rise there
 * needs no check of its own.
 */
#include "games/game14/model/MasterData.hpp"

#include <cmath>
#include <string>

#include "trellin/Core/TrellinException.hpp"

namespace Quibblo::Game14::Model {

void MasterData::OnAfterDeserialize() {
  // Written as !(x > 0) because NaN fails the comparison, while x <= 0 would let it through;
  // isfinite then turns away infinity.
  if (!(SlimeGame14HanabiSpeed > 0) || !std::isfinite(SlimeGame14HanabiSpeed)) {
    throw Trellin::TrellinException("Game14 の MasterData: SlimeGame14HanabiSpeed (" + std::to_string(SlimeGame14HanabiSpeed) +
                                    ") は 0 より大きくしてください。花火が上がりきらずに残ります。");
  }
}

}  // namespace Quibblo::Game14::Model
