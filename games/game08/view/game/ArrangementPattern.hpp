#pragma once
// One arrangement of slimes hidden in the dark (the game shows them one after another). Its slimes
// are the Slime components below it, inactive ones included, collected on first use.
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/game08/view/game/IArrangementPattern.hpp"
#include "games/game08/view/game/Slime.hpp"

namespace Quibblo::Game08::View::Game {

class ArrangementPattern : public puddle::Component, public IArrangementPattern {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game08.View.Game.ArrangementPattern";
  static void Bind(puddle::BinderOf<ArrangementPattern> auto& b) { b.Field("index", &ArrangementPattern::index); }

  int Index() const override { return index; }
  int SlimeCount() override { return static_cast<int>(SlimeList().size()); }
  void SetActive(bool value) override;
  puddle::Observable<Message::SlimeColliderMessage> SlimeDidColliderEnterAsObservable(
      puddle::Ref<puddle::Collider2D> targetCollider) override;
  puddle::Observable<Message::SlimeColliderMessage> SlimeDidColliderExitAsObservable(
      puddle::Ref<puddle::Collider2D> targetCollider) override;
  void SlimePerformFound(int slimeIndex) override;

  const std::vector<puddle::Ref<Slime>>& SlimeList();

  int index = 0;

 private:
  template <class Streams>
  puddle::Observable<Message::SlimeColliderMessage> Merged(Streams slimeStream);

  std::vector<puddle::Ref<Slime>> slimeList_;
  bool collected_ = false;
};

}  // namespace Quibblo::Game08::View::Game
