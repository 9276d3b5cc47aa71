/*
 * Checks the tuning values after loading and throws at the first broken rule, so the presenter's
 * limit test and the random draws can rely on a positive limit and filled lists.
 */
#include "games/game07/model/MasterData.hpp"

#include <string>

#include "trellin/Core/TrellinException.hpp"

namespace Quibblo::Game07::Model {

void MasterData::OnAfterDeserialize() {
  if (SlimeGame07MaxCount < 1) {
    throw Trellin::TrellinException("Game07 の MasterData: SlimeGame07MaxCount (" + std::to_string(SlimeGame07MaxCount) +
                                    ") は 1 以上にしてください。");
  }
  if (SlaimeVoice.empty()) throw Trellin::TrellinException("Game07 の MasterData: SlaimeVoice に声を 1 つ以上入れてください。");
  if (SlaimeGame07Colors.empty()) {
    throw Trellin::TrellinException("Game07 の MasterData: SlaimeGame07Colors に色を 1 つ以上入れてください。");
  }
  // Equal bounds pass: 2 and 2 are accepted, 3 and 2 throw.
  if (SlimeGame07MinSpeed > SLimeGame07MaxSpeed) {
    throw Trellin::TrellinException("Game07 の MasterData: SlimeGame07MinSpeed は SLimeGame07MaxSpeed 以下にしてください。");
  }
}

}  // namespace Quibblo::Game07::Model
