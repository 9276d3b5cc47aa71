#pragma once
// Game 1's master data: only its game number. It becomes Current while its asset is enabled.
#include "trellin/Setting/MasterDataBase.hpp"

namespace Quibblo::Game01::Model {

class MasterData : public Trellin::MasterDataBase<MasterData> {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game01.Model.MasterData";
  static void Bind(puddle::Binder<MasterData>&) {}
  int GameId() const override { return 1; }
};

}  // namespace Quibblo::Game01::Model
