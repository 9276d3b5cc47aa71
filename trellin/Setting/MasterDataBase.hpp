#pragma once
// A mini-game's master data class derives from MasterDataBase<MasterData>; while its asset is
// enabled, MasterData::Current() is the container's entry for its game number.
#include "trellin/Setting/MasterDataContainer.hpp"

namespace Quibblo::Trellin {

template <class TMasterData>
class MasterDataBase : public MasterDataBase<> {
 public:
  static puddle::Ref<TMasterData> Current() { return CurrentSlot(); }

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
