#pragma once
// What the presenter may do with a slime to colour.
#include "engine/rx/Observable.hpp"
#include "games/game16/model/SlimeType.hpp"

namespace Quibblo::Game16::View::Game {

class ISlime {
 public:
  virtual ~ISlime() = default;
  // One item per tap that put paint on the slime.
  virtual puddle::Observable<puddle::Unit> OnSlimeClickAsObservable() = 0;
  virtual Model::SlimeType GetSlimeType() const = 0;
  virtual void SetPaintEnable(bool enable) = 0;
  virtual bool IsComplete() const = 0;
  // White again, with the paint colour and mask of `type`.
  virtual void Reset(Model::SlimeType type) = 0;
  // No blobs, and the body's points to paint laid out afresh where the body is now.
  virtual void ResetPaintPos() = 0;
  // Full colour and the finishing animation; painting stops.
  virtual void Complete() = 0;
};

}  // namespace Quibblo::Game16::View::Game
