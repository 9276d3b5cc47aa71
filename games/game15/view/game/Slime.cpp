/*
 * Passes a dusty slime's calls on to its specks, its colour renderer and its completion timeline,
 * each of which may be absent.
 */
#include "games/game15/view/game/Slime.hpp"

#include <optional>

namespace Quibblo::Game15::View::Game {

using Common::Slime::SlimeColor;
using Model::SlimeType;

namespace {

// Kinds without a shared colour give nullopt rather than an error, and setColor then leaves the
// renderer untouched.
std::optional<SlimeColor> SharedColorOf(SlimeType type) {
  switch (type) {
    case SlimeType::LightBlue: return SlimeColor::LightBlue;
    case SlimeType::Orange: return SlimeColor::Orange;
    case SlimeType::Green: return SlimeColor::Green;
    case SlimeType::BlueGreen: return SlimeColor::BlueGreen;
    case SlimeType::Pink: return SlimeColor::Pink;
    case SlimeType::Magenta: return SlimeColor::Magenta;
    case SlimeType::Purple: return SlimeColor::Purple;
    case SlimeType::Gray: return SlimeColor::Gray;
    default: return std::nullopt;
  }
}

}  // namespace

// Tying the subscription to this component ends it with the slime, so the captured this is not
// used afterwards.
void Slime::Awake() {
  if (Complete) {
    Complete->StoppedAsObservable()
        .Subscribe([this](const puddle::Ref<puddle::PlayableDirector>&) { OnCompleteAnimationEndSubject.OnNext(puddle::Unit{}); })
        .AddTo(*this);
  }
}

puddle::Observable<puddle::Unit> Slime::OnDustClickAsObservable() const {
  return dustControll ? dustControll->OnDustClickAsObservable() : puddle::Observable<puddle::Unit>::Empty();
}

// Without a timeline nothing plays, so no item appears on the complete-animation stream either.
void Slime::PlayCompleteAnimation() {
  if (Complete) Complete->PlayFromStart();
}

void Slime::setColor(SlimeType type) {
  const std::optional<SlimeColor> color = SharedColorOf(type);
  if (color && slimeColorRenderer) slimeColorRenderer->SetColor(*color);
}

}  // namespace Quibblo::Game15::View::Game
