#pragma once
// A hidden slime: the "Found" reaction (its animation and its name said aloud) and the contacts of
// its collider. Its kind, colour and voice are the common slime components on the same object.
#include "engine/anim/Animator.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/Collider2D.hpp"
#include "games/common/slime/SlimeColorRenderer.hpp"
#include "games/common/slime/SlimeNameReader.hpp"
#include "games/common/slime/SlimeTypeProvider.hpp"
#include "games/game08/view/game/ISlime.hpp"

namespace Quibblo::Game08::View::Game {

class Slime : public puddle::Component, public ISlime {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game08.View.Game.Slime";
  static void Bind(puddle::BinderOf<Slime> auto& b) {
    b.Field("index", &Slime::index);
    b.Field("animator", &Slime::animator);
    b.Field("collider2D", &Slime::collider2D);
  }
  struct AnimatorParameter {
    static constexpr const char* Found = "Found";
  };

  int Index() const override { return index; }
  Common::Slime::SlimeType Type() override { return TypeProvider().SlimeType(); }
  Common::Slime::SlimeColor Color() override { return ColorRenderer().Color(); }
  puddle::Observable<puddle::Unit> DidColliderEnterAsObservable(puddle::Ref<puddle::Collider2D> targetCollider) override;
  puddle::Observable<puddle::Unit> DidColliderExitAsObservable(puddle::Ref<puddle::Collider2D> targetCollider) override;
  void PerformFound() override;

  // True while the found reaction runs (from "Found" until the name has been said).
  bool IsFound() const { return isFound_; }

  int index = 0;
  puddle::Ref<puddle::Animator> animator;
  puddle::Ref<puddle::Collider2D> collider2D;

 private:
  Common::Slime::ISlimeTypeProvider& TypeProvider();
  Common::Slime::ISlimeColorRenderer& ColorRenderer();
  Common::Slime::ISlimeNameReader& NameReader();
  puddle::Ref<puddle::SceneObject> ColliderObject() const;

  puddle::Ref<Common::Slime::SlimeTypeProvider> typeProvider_;
  puddle::Ref<Common::Slime::SlimeColorRenderer> colorRenderer_;
  puddle::Ref<Common::Slime::SlimeNameReader> nameReader_;
  bool isFound_ = false;
};

}  // namespace Quibblo::Game08::View::Game
