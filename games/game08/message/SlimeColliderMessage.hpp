#pragma once
// Which slime the light touched: its number in the arrangement, its kind and its colour.
#include "games/common/slime/SlimeColor.hpp"
#include "games/common/slime/SlimeType.hpp"

namespace Quibblo::Game08::Message {

class SlimeColliderMessage {
 public:
  SlimeColliderMessage(int index, Common::Slime::SlimeType type, Common::Slime::SlimeColor color)
      : index_(index), type_(type), color_(color) {}

  int Index() const { return index_; }
  Common::Slime::SlimeType Type() const { return type_; }
  Common::Slime::SlimeColor Color() const { return color_; }

 private:
  int index_;
  Common::Slime::SlimeType type_;
  Common::Slime::SlimeColor color_;
};

}  // namespace Quibblo::Game08::Message
