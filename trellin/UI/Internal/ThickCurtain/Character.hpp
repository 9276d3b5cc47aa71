#pragma once
// The character standing on the curtain: it jumps with a sound when tapped while the curtain shows.
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerEvents.hpp"

namespace Quibblo::Trellin::UI::Internal::ThickCurtain {

class Character : public puddle::Component, public puddle::IPointerDownHandler {
 public:
  static constexpr const char* kTypeName = "Quibblo.Trellin.UI.Internal.ThickCurtain.Character";
  static constexpr const char* TriggerJump = "Jump";
  static void Bind(puddle::Binder<Character>& b);

  puddle::Ref<puddle::AudioSource> audioSource;

  void Jump();
  void OnPointerDown(puddle::PointerEventData& eventData) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  puddle::Ref<puddle::Animator> animator_;
  puddle::Ref<puddle::Graphic> uiComponent_;
  bool started_ = false;
};

}  // namespace Quibblo::Trellin::UI::Internal::ThickCurtain
