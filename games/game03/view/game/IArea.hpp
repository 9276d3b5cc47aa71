#pragma once
#include "engine/core/Math.hpp"
#include "engine/rx/Observable.hpp"
#include "games/game03/model/Game03Enums.hpp"
#include "games/game03/view/game/IBox.hpp"

namespace Quibblo::Game03::View::Game {

// A row of boxes. Boxes are addressed by their position in the row; the streams carry each box's
// own index (the two agree).
class IArea {
 public:
  virtual ~IArea() = default;
  virtual Model::AreaType AreaType() const = 0;
  virtual int BoxCount() const = 0;
  virtual puddle::Vector3 Position() const = 0;
  virtual void SetPosition(puddle::Vector3 position) = 0;
  virtual void AllBoxesApplyColorSet(const BoxColors& colors) = 0;
  virtual void AllBoxesStartWaiting() = 0;
  virtual void BoxClose(int boxIndex) = 0;
  virtual void BoxOpen(int boxIndex) = 0;
  virtual void BoxSetContent(int boxIndex, Model::BoxContentType content) = 0;
  virtual puddle::Observable<int> BoxWillTapAsObservable() = 0;
  virtual puddle::Observable<int> BoxWillOpenAsObservable() = 0;
  virtual puddle::Observable<int> BoxDidOpenAsObservable() = 0;
};

}  // namespace Quibblo::Game03::View::Game
