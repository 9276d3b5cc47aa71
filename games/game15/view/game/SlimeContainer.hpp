/*
 * Forwards each call to the one slime it refers to and keeps no state of its own. Without a slime
 * it answers as if there were nothing left to do: clean, no wipe playing, orders ignored and
 * streams empty.
 */
#pragma once
// The root of one slime template: what the presenter does with a slime goes through here.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/game15/view/game/Slime.hpp"

namespace Quibblo::Game15::View::Game {

class SlimeContainer : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game15.View.Game.SlimeContainer";
  static void Bind(puddle::BinderOf<SlimeContainer> auto& b) { b.Field("slime", &SlimeContainer::slime); }

  bool isAllClean() const { return !slime || slime->isAllClean(); }
  void setEnableTap(bool enable) {
    if (slime) slime->setEnableTap(enable);
  }
  // A slime without specks returns an empty stream from its own method, so the caller gets a
  // stream to subscribe to in both cases and needs no null check.
  puddle::Observable<puddle::Unit> OnDustClickAsObservable() const {
    return slime ? slime->OnDustClickAsObservable() : puddle::Observable<puddle::Unit>::Empty();
  }
  bool IsDustAnimation() const { return slime && slime->IsDustAnimation(); }
  void PlayCompleteAnimation() {
    if (slime) slime->PlayCompleteAnimation();
  }
  void setColor(Model::SlimeType type) {
    if (slime) slime->setColor(type);
  }
  puddle::Observable<puddle::Unit> OnCompleteAnimationEndAsObservable() const {
    return slime ? slime->OnCompleteAnimationEndAsObservable() : puddle::Observable<puddle::Unit>::Empty();
  }

  puddle::Ref<Slime> slime;
};

}  // namespace Quibblo::Game15::View::Game
