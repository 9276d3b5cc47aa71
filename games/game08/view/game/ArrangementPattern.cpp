/*
 * Gathers the slimes below one arrangement and treats them as a single source of contacts. The
 * first call that needs the slimes fills a cached list, which the count, the merged enter and exit
 * streams and the found reaction then share. Slimes added below the object after that are not
 * seen.
 */
#include "games/game08/view/game/ArrangementPattern.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"
#include "games/common/ViewLookup.hpp"

namespace Quibblo::Game08::View::Game {

const std::vector<puddle::Ref<Slime>>& ArrangementPattern::SlimeList() {
  if (!collected_) {
    // The argument true takes in inactive slimes as well, so the list is complete even while the
    // arrangement is hidden.
    for (Slime* slime : Owner().GetComponentsInChildren<Slime>(true)) slimeList_.emplace_back(slime);
    collected_ = true;
  }
  return slimeList_;
}

void ArrangementPattern::SetActive(bool value) { Owner().SetActive(value); }

// Turns each slime's bare contact signal into a message that says which slime it was, then merges
// them into one stream; enter and exit differ only in the `slimeStream` they pass.
template <class Streams>
puddle::Observable<Message::SlimeColliderMessage> ArrangementPattern::Merged(Streams slimeStream) {
  std::vector<puddle::Observable<Message::SlimeColliderMessage>> streams;
  for (const auto& ref : SlimeList()) {
    Slime* slime = ref.Get();
    if (slime == nullptr) continue;
    // Kind and colour are read when the contact happens (a slime may change colour).
    streams.push_back(slimeStream(*slime).Select([ref](const puddle::Unit&) {
      Slime& s = *ref;
      return Message::SlimeColliderMessage(s.Index(), s.Type(), s.Color());
    }));
  }
  return puddle::Observable<Message::SlimeColliderMessage>::MergeAll(std::move(streams));
}

puddle::Observable<Message::SlimeColliderMessage> ArrangementPattern::SlimeDidColliderEnterAsObservable(
    puddle::Ref<puddle::Collider2D> targetCollider) {
  return Merged([targetCollider](Slime& s) { return s.DidColliderEnterAsObservable(targetCollider); });
}

puddle::Observable<Message::SlimeColliderMessage> ArrangementPattern::SlimeDidColliderExitAsObservable(
    puddle::Ref<puddle::Collider2D> targetCollider) {
  return Merged([targetCollider](Slime& s) { return s.DidColliderExitAsObservable(targetCollider); });
}

void ArrangementPattern::SlimePerformFound(int slimeIndex) {
  // The lambda supplies the text for an index that no slime has; it names the arrangement, as in
  // "the arrangement 2 has no slime".
  Common::FindByIndex(SlimeList(), slimeIndex, [this] {
    return "the arrangement " + std::to_string(index) + " has no slime";
  }).PerformFound();
}

}  // namespace Quibblo::Game08::View::Game
