#pragma once
// What the presenter may do with a burst: show one of the patterns of a rocket style.
namespace Quibblo::Game14::View::Game {

class IhanabiBloom {
 public:
  virtual ~IhanabiBloom() = default;
  // Plays a pattern of rocket style `index` drawn at random; the burst's object goes when it stops.
  virtual void hanabiBloomShow(int index) = 0;
};

}  // namespace Quibblo::Game14::View::Game
