#pragma once
// The preloaded container of the mini-games' master data, and the base every master data derives
// from. MasterDataBase<> is the untyped base the container lists; MasterDataBase<MasterData> (see
// MasterDataBase.hpp) gives a game's class its Current.
#include <vector>

#include "engine/content/Asset.hpp"
#include "engine/content/Binding.hpp"

namespace Quibblo::Trellin {

template <class TMasterData = void>
class MasterDataBase;

template <>
class MasterDataBase<void> : public puddle::DataAsset {
 public:
  // The game number, 1 to 18.
  virtual int GameId() const = 0;
  // Takes this game's entry of the current container as its class's Current.
  virtual void RefreshCurrent() {}
};

class MasterDataContainer : public puddle::DataAsset {
 public:
  static void Bind(puddle::Binder<MasterDataContainer>& b);

  // The enabled container; null when none is, or it has been unloaded.
  static puddle::Ref<MasterDataContainer> Current();

  // The entry with that game number, when it is a T.
  template <class T>
  puddle::Ref<T> Get(int gameId) const {
    for (const auto& m : masterDataList) {
      MasterDataBase<>* data = m.Get();
      if (data && data->GameId() == gameId) return puddle::Ref<T>(dynamic_cast<T*>(data));
    }
    return {};
  }

  const std::vector<puddle::Ref<MasterDataBase<>>>& MasterDataList() const { return masterDataList; }

  // Becomes current, then lets every entry take its Current: the catalog loads the entries (and
  // enables them) while it reads this container, before the container itself is enabled.
  void OnEnable() override;

  std::vector<puddle::Ref<MasterDataBase<>>> masterDataList;
};

}  // namespace Quibblo::Trellin
