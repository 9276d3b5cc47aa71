#pragma once
// Takes the controllers off a set of animators while a timeline plays them, so that the timeline
// alone moves them, and (when asked) gives the controllers back once the timeline is stopped.
#include <unordered_map>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/timeline/PlayableDirector.hpp"

namespace Quibblo::Common {

class DetachAnimationController : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Common.DetachAnimationController";
  static void Bind(puddle::BinderOf<DetachAnimationController> auto& b) {
    b.Field("timelinePlayer", &DetachAnimationController::timelinePlayer);
    b.Field("animatorList", &DetachAnimationController::animatorList);
    b.Field("revertControllerOnStop", &DetachAnimationController::revertControllerOnStop);
  }

  puddle::Ref<puddle::PlayableDirector> TimelinePlayer() const { return timelinePlayer; }
  const std::vector<puddle::Ref<puddle::Animator>>& AnimatorList() const { return animatorList; }
  bool RevertControllerOnStop() const { return revertControllerOnStop; }
  // The controller each listed animator had when this component was created.
  const std::unordered_map<puddle::Ref<puddle::Animator>, puddle::Ref<puddle::AnimatorController>>&
  OriginalAnimationControllerDictionary() const {
    return original_;
  }

  puddle::Ref<puddle::PlayableDirector> timelinePlayer;
  std::vector<puddle::Ref<puddle::Animator>> animatorList;
  bool revertControllerOnStop = false;

 protected:
  void Awake() override;

 private:
  void Detach();
  void Revert();
  std::unordered_map<puddle::Ref<puddle::Animator>, puddle::Ref<puddle::AnimatorController>> original_;
};

}  // namespace Quibblo::Common
