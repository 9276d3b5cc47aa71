#pragma once
// A firework burst: three lists of pattern timelines, one for each rocket style. It plays one pattern
// of the style it is asked for and destroys its object when that pattern stops.
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/game14/view/game/IhanabiBloom.hpp"

namespace Quibblo::Game14::View::Game {

class hanabiBloom : public puddle::Component, public IhanabiBloom {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game14.View.Game.hanabiBloom";
  static void Bind(puddle::BinderOf<hanabiBloom> auto& b) {
    b.Field("hanabiBloomTimeline1", &hanabiBloom::hanabiBloomTimeline1);
    b.Field("hanabiBloomTimeline2", &hanabiBloom::hanabiBloomTimeline2);
    b.Field("hanabiBloomTimeline3", &hanabiBloom::hanabiBloomTimeline3);
  }
  static constexpr int HANABI1 = 0;
  static constexpr int HANABI2 = 1;
  static constexpr int HANABI3 = 2;
  static constexpr int kStyleCount = 3;

  // A style without patterns (an index outside 0..2, or an empty list) has nothing to show: the
  // burst's object goes at once instead of staying behind empty.
  void hanabiBloomShow(int index) override;
  // Plays `timeline` from its start; its stop destroys the burst's object.
  void setBloom(const puddle::Ref<puddle::PlayableDirector>& timeline);

  // Refuses a burst with a style without patterns when the layout is read: the content lint builds
  // every layout, so the gap fails the build, not a child's sky.
  void OnAfterDeserialize() { CheckPatterns(); }

  // The patterns of a rocket style (empty for an index outside 0..2).
  const std::vector<puddle::Ref<puddle::PlayableDirector>>& Patterns(int index) const;
  // The pattern playing, null before one is shown.
  const puddle::Ref<puddle::PlayableDirector>& Shown() const { return shown_; }

  std::vector<puddle::Ref<puddle::PlayableDirector>> hanabiBloomTimeline1;
  std::vector<puddle::Ref<puddle::PlayableDirector>> hanabiBloomTimeline2;
  std::vector<puddle::Ref<puddle::PlayableDirector>> hanabiBloomTimeline3;

 protected:
  void Awake() override;

 private:
  void CheckPatterns() const;
  void PlayEnd();

  puddle::Ref<puddle::PlayableDirector> shown_;
};

}  // namespace Quibblo::Game14::View::Game
