#pragma once
#include <map>

#include "engine/core/Math.hpp"
#include "engine/rx/Observable.hpp"
#include "games/game03/model/Game03Enums.hpp"

namespace Quibblo::Game03::View::Game {

using BoxColors = std::map<Model::BoxColorItem, puddle::Color>;

// A surprise box: painted in a colour scheme, hiding one content, opening on request.
class IBox {
 public:
  virtual ~IBox() = default;
  virtual int Index() const = 0;
  virtual void ApplyColorSet(const BoxColors& colors) = 0;
  virtual void Close() = 0;
  // "OpenItem" for a cake, a doughnut or a medal, "OpenMimic" for a mimic.
  virtual void Open() = 0;
  virtual void StartWaiting() = 0;
  virtual void SetContent(Model::BoxContentType content) = 0;
  virtual puddle::Observable<puddle::Unit> WillTapAsObservable() = 0;
  // From the opening animation: where the content's timeline starts, and its end.
  virtual puddle::Observable<puddle::Unit> WillOpenAsObservable() = 0;
  virtual puddle::Observable<puddle::Unit> DidOpenAsObservable() = 0;
};

}  // namespace Quibblo::Game03::View::Game
