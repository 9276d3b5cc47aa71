/*
 * Folds a slime's list of specks into single answers and orders: whether all are wiped, whether a
 * wipe still plays, taps on or off for the lot, and one merged click stream. Null entries are
 * skipped throughout, and a list of nothing but nulls is refused just as an empty one is.
 */
#include "games/game15/view/game/DustControll.hpp"

#include "engine/core/SceneObject.hpp"
#include "trellin/Core/TrellinException.hpp"

namespace Quibblo::Game15::View::Game {

void DustControll::RequireSpecks() const {
  bool any = false;
  for (const auto& dust : dusts) any = any || static_cast<bool>(dust);
  if (!any) {
    throw Trellin::TrellinException("DustControll \"" + Owner().Path() +
                                    "\" の dusts にほこりがありません。ほこりのないスライムは終わりません。\n"
                                    "レイアウトにほこりを置いてください。");
  }
}

bool DustControll::isAllClean() const {
  for (const auto& dust : dusts) {
    if (dust && !dust->IsCleaned()) return false;
  }
  return true;
}

bool DustControll::IsAnimation() const {
  for (const auto& dust : dusts) {
    if (dust && dust->IsAnimation()) return true;
  }
  return false;
}

void DustControll::setEnableTap(bool enable) {
  for (const auto& dust : dusts) {
    if (dust) dust->SetEnableTap(enable);
  }
}

// The list is read at the moment of the call, so a speck put into dusts later is not in a stream
// already handed out.
puddle::Observable<puddle::Unit> DustControll::OnDustClickAsObservable() const {
  std::vector<puddle::Observable<puddle::Unit>> streams;
  for (const auto& dust : dusts) {
    if (dust) streams.push_back(dust->OnClickAsObservable());
  }
  return puddle::Observable<puddle::Unit>::MergeAll(std::move(streams));
}

}  // namespace Quibblo::Game15::View::Game
