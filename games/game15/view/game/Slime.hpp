#pragma once
// A dusty slime: its specks, its colours and its completion animation, whose stop is reported on
// the complete-animation stream.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/common/slime/SlimeColorRenderer.hpp"
#include "games/game15/model/SlimeType.hpp"
#include "games/game15/view/game/DustControll.hpp"

namespace Quibblo::Game15::View::Game {

class Slime : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game15.View.Game.Slime";
  static void Bind(puddle::BinderOf<Slime> auto& b) {
    b.Field("dustControll", &Slime::dustControll);
    b.Field("slimeColorRenderer", &Slime::slimeColorRenderer);
    b.Field("Complete", &Slime::Complete);
  }

  bool isAllClean() const { return !dustControll || dustControll->isAllClean(); }
  void setEnableTap(bool enable) {
    if (dustControll) dustControll->setEnableTap(enable);
  }
  puddle::Observable<puddle::Unit> OnDustClickAsObservable() const;
  bool IsDustAnimation() const { return dustControll && dustControll->IsAnimation(); }
  void PlayCompleteAnimation();
  // The colour kinds paint the slime in their colour; the special kinds keep their template's.
  void setColor(Model::SlimeType type);
  puddle::Observable<puddle::Unit> OnCompleteAnimationEndAsObservable() const {
    return OnCompleteAnimationEndSubject.AsObservable();
  }

  puddle::Ref<DustControll> dustControll;
  puddle::Ref<Common::Slime::SlimeColorRenderer> slimeColorRenderer;
  puddle::Ref<puddle::PlayableDirector> Complete;

 protected:
  void Awake() override;
  void OnDestroy() override { OnCompleteAnimationEndSubject.OnCompleted(); }

 private:
  puddle::Subject<puddle::Unit> OnCompleteAnimationEndSubject;
};

}  // namespace Quibblo::Game15::View::Game
