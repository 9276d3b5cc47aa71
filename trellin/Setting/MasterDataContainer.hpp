#pragma once
// The preloaded container of the mini-games' master data, and the base every master data derives
// from. MasterDataBase<> is the master data of a game that has nothing but its number (content class
// "Quibblo.Trellin.MasterData"); a game with tuning values of its own derives MasterData from
// MasterDataBase<MasterData> (see MasterDataBase.hpp), which gives it a Current.
#include <vector>

#include "engine/content/Asset.hpp"
#include "engine/content/Binding.hpp"

namespace Quibblo::Trellin {

template <class TMasterData = void>
class MasterDataBase;

template <>
class MasterDataBase<void> : public puddle::DataAsset {
 public:
  // Binds the game number; a derived master data's Bind calls it first.
  template <class T>
  static void BindBase(puddle::Binder<T>& b) {
    b.Field("gameId", &T::gameId);
  }
  static void Bind(puddle::BinderOf<MasterDataBase<>> auto& b) { BindBase(b); }

  // The game number, 1 to 18, set in the game's asset.
  int GameId() const { return gameId; }
  // Takes this game's entry of the current container as its class's Current.
  virtual void RefreshCurrent() {}

  int gameId = 0;
};

class MasterDataContainer : public puddle::DataAsset {
 public:
  static void Bind(puddle::Binder<MasterDataContainer>& b);

  // The enabled container; null when none is, or it has been unloaded.
  static puddle::Ref<MasterDataContainer> Current();

  // The first entry with that game number, when it is a T.
  template <class T>
  puddle::Ref<T> Get(int gameId) const {
    for (const auto& m : masterDataList) {
      MasterDataBase<>* data = m.Get();
      if (data && data->GameId() == gameId) return puddle::Ref<T>(dynamic_cast<T*>(data));
    }
    return {};
  }

  const std::vector<puddle::Ref<MasterDataBase<>>>& MasterDataList() const { return masterDataList; }

  // Becomes current, adds every master data asset of the catalog that the asset does not list (each
  // game keeps its own in its content folder, so no shared file lists the games), then lets every
  // entry take its Current: the catalog enables the listed entries while it reads this container,
  // before the container itself is enabled.
  void OnEnable() override;

  // The entries the asset names come first, in its order; the rest follow in address order.
  std::vector<puddle::Ref<MasterDataBase<>>> masterDataList;
};

}  // namespace Quibblo::Trellin
