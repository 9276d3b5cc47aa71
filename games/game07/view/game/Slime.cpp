/*
 * Runs a slime from its launch to its removal, with two flags deciding what may play.
 * slimeCollionTimelineNow blocks bump reactions while a timeline runs and is released by
 * CollisionStop; deleting_ is set once by slimeDelete and from then on blocks touches, reactions
 * and that release. The end passes through PlayEnd, which tells the subscribers of deleteSubject
 * that the object may go.
 */
#include "games/game07/view/game/Slime.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/Exception.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "games/game07/model/MasterData.hpp"

namespace Quibblo::Game07::View::Game {

namespace {
float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }
}  // namespace

void Slime::Awake() {
  // Each timeline reports its own stop: the appearing and the bump reactions free the slime for the
  // next reaction, the disappearing lets it go.
  if (slimeCreateTimeLine) {
    slimeCreateTimeLine->StoppedAsObservable()
        .Subscribe([this](const puddle::Ref<puddle::PlayableDirector>& d) { CollisionStop(d); })
        .AddTo(*this);
  }
  for (const auto& reaction : slimeCollisonTimeLines) {
    if (!reaction) continue;
    reaction->StoppedAsObservable()
        .Subscribe([this](const puddle::Ref<puddle::PlayableDirector>& d) { CollisionStop(d); })
        .AddTo(*this);
  }
  if (slimeDeleteTimeLine) {
    slimeDeleteTimeLine->StoppedAsObservable()
        .Subscribe([this](const puddle::Ref<puddle::PlayableDirector>&) { PlayEnd(); })
        .AddTo(*this);
  }
}

void Slime::Start() {
  puddle::Ref<Model::MasterData> master = Model::MasterData::Current();
  if (!master) throw puddle::InvalidOperationException("Game 7's master data is not loaded.");
  const auto& colours = master->SlaimeGame07Colors;
  // MasterData has refused an empty list, so there is an index to draw; it must stay below the
  // size, so four colours allow 0 to 3.
  slimeColor = colours[static_cast<size_t>(puddle::Random::Range(0, static_cast<int>(colours.size())))];
  if (slimeColorRenderer) slimeColorRenderer->SetColor(slimeColor);
  // Two angles drawn one after the other: the x and y of the push come from different directions.
  const float s = puddle::Random::Range(master->SlimeGame07MinSpeed, master->SLimeGame07MaxSpeed);
  const float a = puddle::Random::Range(0.0f, 359.0f);
  const float b = puddle::Random::Range(0.0f, 359.0f);
  // With s = 4, a = 60 and b = 30 the push is (2, 2); its length can lie anywhere from about 0 to
  // 1.41 times s.
  if (rigidbody) rigidbody->AddForce({s * std::cos(Radians(a)), s * std::sin(Radians(b))}, puddle::ForceMode2D::Impulse);
  slimeCollionTimelineNow = true;
  if (slimeCreateTimeLine) {
    slimeCreateTimeLine->PlayFromStart();
  } else {
    // No timeline means no stop report, so the flag is released here; otherwise the slime would
    // never react to a bump.
    slimeCollionTimelineNow = false;
  }
}

void Slime::slimeDelete() {
  if (deleting_) return;  // already disappearing: its end is reported once
  // Set before the Stop calls, so that a stop they report finds CollisionStop closed and
  // IsReacting stays true through the disappearing.
  deleting_ = true;
  puddle::Log::Debug("slimeDelete");
  if (slimeCreateTimeLine) slimeCreateTimeLine->Stop();
  if (slimeCollisonTimeLine) slimeCollisonTimeLine->Stop();
  slimeCollionTimelineNow = true;
  if (slimeDeleteTimeLine) {
    slimeDeleteTimeLine->PlayFromStart();
  } else {
    // Without a timeline the end is reported before this call returns, so a caller must take the
    // slime off its list first.
    PlayEnd();
  }
}

void Slime::OnPointerDown(puddle::PointerEventData&) {
  if (!deleting_) clickedSubject.OnNext(puddle::Unit{});
}

void Slime::OnCollisionEnter2D(const puddle::Collision2D& collision) {
  if (!collision.CompareTag(kSlimeTag)) return;  // the walls
  puddle::Log::Debug("衝突");
  CollisionShow();
}

void Slime::CollisionShow() {
  if (slimeCollionTimelineNow || deleting_ || slimeCollisonTimeLines.empty()) return;
  slimeCollisonTimeLine =
      slimeCollisonTimeLines[static_cast<size_t>(puddle::Random::Range(0, static_cast<int>(slimeCollisonTimeLines.size())))];
  if (!slimeCollisonTimeLine) return;
  slimeCollionTimelineNow = true;
  slimeCollisonTimeLine->PlayFromStart();
}

void Slime::CollisionStop(const puddle::Ref<puddle::PlayableDirector>&) {
  if (!deleting_) slimeCollionTimelineNow = false;
}

void Slime::PlayEnd() {
  if (!deleting_) return;
  deleteSubject.OnNext(puddle::Unit{});
  deleteSubject.OnCompleted();
}

}  // namespace Quibblo::Game07::View::Game
