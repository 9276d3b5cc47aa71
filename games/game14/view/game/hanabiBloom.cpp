/*
 * Shows one burst and then removes it. hanabiBloomShow looks up the style's list through Patterns,
 * draws an entry and gives it to setBloom, which plays it and waits for its stop; PlayEnd then
 * destroys the object. When there is nothing to play the object is destroyed at once, so both ways
 * end in its removal.
 */
#include "games/game14/view/game/hanabiBloom.hpp"

#include <string>

#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "trellin/Core/TrellinException.hpp"

namespace Quibblo::Game14::View::Game {

void hanabiBloom::CheckPatterns() const {
  for (int style = 0; style < kStyleCount; ++style) {
    if (Patterns(style).empty()) {
      throw Trellin::TrellinException("hanabiBloom の hanabiBloomTimeline" + std::to_string(style + 1) +
                                      " が空です。花火の開き方ごとに 1 つ以上のタイムラインを入れてください。");
    }
  }
}

// CheckPatterns looks for empty lists only; the null entries inside a list are looked for here,
// where the owner's path can be named in the message.
void hanabiBloom::Awake() {
  CheckPatterns();
  for (int style = 0; style < kStyleCount; ++style) {
    const auto& patterns = Patterns(style);
    for (const auto& pattern : patterns) {
      if (!pattern) {
        throw Trellin::TrellinException("'" + Owner().Path() + "' の hanabiBloomTimeline" + std::to_string(style + 1) +
                                        " に空の要素があります。");
      }
    }
  }
}

const std::vector<puddle::Ref<puddle::PlayableDirector>>& hanabiBloom::Patterns(int index) const {
  // Static because the method returns a reference: an empty local vector would be gone by the time
  // the caller reads it.
  static const std::vector<puddle::Ref<puddle::PlayableDirector>> kNone;
  switch (index) {
    case HANABI1: return hanabiBloomTimeline1;
    case HANABI2: return hanabiBloomTimeline2;
    case HANABI3: return hanabiBloomTimeline3;
    default: return kNone;
  }
}

void hanabiBloom::hanabiBloomShow(int index) {
  const auto& patterns = Patterns(index);
  if (patterns.empty()) {
    puddle::Destroy(OwnerRef());
    return;
  }
  // Relies on Range leaving out its upper bound: three patterns must give 0, 1 or 2, since 3 would
  // read past the end.
  setBloom(patterns[static_cast<size_t>(puddle::Random::Range(0, static_cast<int>(patterns.size())))]);
}

void hanabiBloom::setBloom(const puddle::Ref<puddle::PlayableDirector>& timeline) {
  auto* director = timeline.Get();
  if (director == nullptr) {
    puddle::Destroy(OwnerRef());
    return;
  }
  shown_ = timeline;
  // Subscribed before the timeline plays, so even an immediate stop is heard. First() limits it to
  // one stop, and AddTo ends it with this component.
  director->StoppedAsObservable()
      .First()
      .Subscribe([this](const puddle::Ref<puddle::PlayableDirector>&) { PlayEnd(); })
      .AddTo(*this);
  director->Owner().SetActive(true);
  director->PlayFromStart();
}

void hanabiBloom::PlayEnd() { puddle::Destroy(OwnerRef()); }

}  // namespace Quibblo::Game14::View::Game
