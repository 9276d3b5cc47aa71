#pragma once
// A mini-game with tuning values of its own derives MasterData from MasterDataBase<MasterData>;
// while its asset is enabled, MasterData::Current() is the container's entry for its game number.
// Its Bind calls BindBase(b) first, so the asset's "gameId" is read:
//
//   class MasterData : public Trellin::MasterDataBase<MasterData> {
//    public:
//     static void Bind(puddle::BinderOf<MasterData> auto& b) { BindBase(b); b.Field("speed", &MasterData::speed); }
//     float speed = 1;
//   };
//
// A game with nothing but its number writes no class: its asset is a "Quibblo.Trellin.MasterData".
#include "trellin/Setting/MasterDataContainer.hpp"

namespace Quibblo::Trellin {

template <class TMasterData>
class MasterDataBase : public MasterDataBase<> {
 public:
  static puddle::Ref<TMasterData> Current() { return CurrentSlot(); }
  static void Bind(puddle::BinderOf<TMasterData> auto& b) { BindBase(b); }

  void OnEnable() override { RefreshCurrent(); }
  void RefreshCurrent() override {
    puddle::Ref<MasterDataContainer> container = MasterDataContainer::Current();
    if (container) CurrentSlot() = container->template Get<TMasterData>(GameId());
  }

 private:
  static puddle::Ref<TMasterData>& CurrentSlot() {
    static puddle::Ref<TMasterData> current;
    return current;
  }
};

}  // namespace Quibblo::Trellin
