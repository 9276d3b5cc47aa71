#pragma once
// Game 18's master data: only its game number (the game reads nothing from it).
#include "trellin/Setting/MasterDataBase.hpp"

namespace Quibblo::Game18::Model {

class MasterData : public Trellin::MasterDataBase<MasterData> {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game18.Model.MasterData";
  static void Bind(puddle::Binder<MasterData>&) {}
  int GameId() const override { return 18; }
};

}  // namespace Quibblo::Game18::Model
