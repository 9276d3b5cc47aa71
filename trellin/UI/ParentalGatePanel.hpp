#pragma once
// The parental gate: a full-screen panel that names a star colour in writing and shows the three
// stars in random order. Three taps on the named star pass; one wrong tap fails (after a shake).
// Closing it reports nothing.
#include <memory>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/Texture.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/ui/Graphic.hpp"
#include "trellin/UI/BasicButton.hpp"
#include "trellin/UI/FullScreenPanel.hpp"
#include "trellin/UI/Internal/ParentalGate/CorrectStarDecider.hpp"
#include "trellin/UI/Internal/ParentalGate/SelectionState.hpp"
#include "trellin/UI/Internal/ParentalGate/StarIcons.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Trellin::UI {

class ParentalGatePanel : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Trellin.UI.ParentalGatePanel";
  static void Bind(puddle::Binder<ParentalGatePanel>& b);
  using StarColor = Internal::ParentalGate::StarColor;

  puddle::Ref<FullScreenPanel> fullScreenPanel;
  puddle::Ref<Internal::ParentalGate::StarIcons> starIcons;
  puddle::Ref<puddle::Image> correctStarLabel;
  puddle::Ref<BasicButton> closeButton;
  puddle::Ref<puddle::PlayableDirector> shakeTimeline;
  EnumSerializableDictionary<StarColor, puddle::Ref<puddle::Sprite>> starColorTextSprites;

  // True while any gate is on screen (one flag for all gates).
  static bool OnVisible() { return onVisible_; }
  // True while this gate is on screen.
  bool OnVisibleSelf() const { return onVisibleSelf_; }

  // Opens the gate with a new colour and a new order of stars.
  void Present();
  puddle::Observable<puddle::Unit> OnPassThroughAsObservable() const;
  puddle::Observable<puddle::Unit> OnFailAsObservable() const;

  void Rewind();
  void OnSuccess();
  void OnFailure();

  // The colour asked for in this presentation (none before the first).
  std::optional<StarColor> CorrectStarColor() const;
  const Internal::ParentalGate::SelectionState& GetSelectionState() const { return selectionState_; }
  // How often the gate has been presented; tells one presentation from the next.
  int PresentationCount() const { return presentationCount_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void HandleSelection(StarColor colour);
  void SetVisible(bool visible);
  puddle::Task<void> FailAsync(puddle::CancellationToken token);

  static bool onVisible_;
  bool onVisibleSelf_ = false;
  int presentationCount_ = 0;
  std::shared_ptr<const Internal::ParentalGate::CorrectStarDecider> decider_;
  Internal::ParentalGate::SelectionState selectionState_;
  puddle::Subject<bool> resultSubject_;
};

}  // namespace Quibblo::Trellin::UI
