#pragma once
// The specks of dust of one slime. A slime without specks could never be finished (its end comes
// after the last wipe), so a layout that gives it none does not build, and the content lint, which
// builds every layout, reports it.
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Observable.hpp"
#include "games/game15/view/game/Dust.hpp"

namespace Quibblo::Game15::View::Game {

class DustControll : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game15.View.Game.DustControll";
  static void Bind(puddle::BinderOf<DustControll> auto& b) { b.Field("dusts", &DustControll::dusts); }

  // Every speck is wiped (true for no specks at all).
  bool isAllClean() const;
  // Some speck's wipe is still playing.
  bool IsAnimation() const;
  void setEnableTap(bool enable);
  // Every click of every speck.
  puddle::Observable<puddle::Unit> OnDustClickAsObservable() const;

  // Read from the layout: an empty list is a content error.
  void OnAfterDeserialize() const { RequireSpecks(); }

  std::vector<puddle::Ref<Dust>> dusts;

 protected:
  // A layout that sets no fields at all is caught when it wakes.
  void Awake() override { RequireSpecks(); }

 private:
  void RequireSpecks() const;
};

}  // namespace Quibblo::Game15::View::Game
