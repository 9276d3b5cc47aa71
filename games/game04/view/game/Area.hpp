/*
 * Groups the material slimes and the one product slime of a tableau behind IArea, so that callers
 * name a slime by its key and never hold the slime itself. The one-line methods resolve the key
 * through Material on each call and forward to the slime found. Moving the area moves its own
 * scene object, while moving a slime acts on that slime's object.
 */
#pragma once
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/game04/view/game/IArea.hpp"
#include "games/game04/view/game/SlimeContainerMaterial.hpp"
#include "games/game04/view/game/SlimeContainerProduct.hpp"

namespace Quibblo::Game04::View::Game {

class Area : public puddle::Component, public IArea {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game04.View.Game.Area";
  static void Bind(puddle::BinderOf<Area> auto& b) {
    b.Field("areaType", &Area::areaType);
    b.Field("slimeContainerMaterialList", &Area::slimeContainerMaterialList);
    b.Field("slimeContainerProduct", &Area::slimeContainerProduct);
  }

  // This is what the presenter compares when it searches for an area.
  Model::AreaType AreaType() const override { return areaType; }
  puddle::Vector3 Position() const override;
  void SetPosition(puddle::Vector3 position) override;
  void AllSlimeMaterialsStartWaiting() override;
  Common::Slime::SlimeColor SlimeMaterialGetColor(int slimeIndex) const override { return Material(slimeIndex).Color(); }
  // Empty references are counted too, though the calls that act on all slimes skip them.
  int SlimeMaterialGetCount() const override { return static_cast<int>(slimeContainerMaterialList.size()); }
  puddle::Vector3 SlimeMaterialGetPosition(int slimeIndex) const override { return Material(slimeIndex).Position(); }
  puddle::Vector3 SlimeMaterialGetRotation(int slimeIndex) const override { return Material(slimeIndex).Rotation(); }
  void SlimeMaterialSetActive(int slimeIndex, bool active) override { Material(slimeIndex).SetActive(active); }
  void SlimeMaterialSetPosition(int slimeIndex, puddle::Vector3 position) override { Material(slimeIndex).SetPosition(position); }
  void SlimeMaterialSetRotation(int slimeIndex, puddle::Vector3 rotation) override { Material(slimeIndex).SetRotation(rotation); }
  void SlimeMaterialSetTapActive(int slimeIndex, bool active) override { Material(slimeIndex).SetTapActive(active); }
  puddle::Observable<int> SlimeMaterialWillTapAsObservable() override;
  void SlimeProductSetActive(bool active) override;
  void SlimeProductSetColor(Common::Slime::SlimeColor color) override;

  // An area whose type is not set otherwise counts as the Play area.
  Model::AreaType areaType = Model::AreaType::Play;
  // Searched by each slime's Index(), so the order of entries decides only between equal keys.
  std::vector<puddle::Ref<SlimeContainerMaterial>> slimeContainerMaterialList;
  puddle::Ref<SlimeContainerProduct> slimeContainerProduct;

 private:
  // The first material slime with that key; InvalidOperationException when none carries it.
  ISlimeContainerMaterial& Material(int slimeIndex) const;
  // Throws InvalidOperationException when slimeContainerProduct is empty, so the product calls
  // have no silent path at this level.
  ISlimeContainerProduct& Product() const;
};

}  // namespace Quibblo::Game04::View::Game
