/*
 * Lets a hidden slime report contacts with one chosen collider and play its found reaction. Kind,
 * colour and voice come from components on the slime's own object, looked up on first use and then
 * kept. Contacts are heard on the object that owns `collider2D`, which need not be the slime's
 * own.
 */
#include "games/game08/view/game/Slime.hpp"

#include "engine/core/Exception.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/ObservableCollision2DTrigger.hpp"
#include "engine/task/ComponentTasks.hpp"

namespace Quibblo::Game08::View::Game {

namespace {
// Fills the cache when it is empty and throws with the object's name if the component is missing,
// so callers get a reference they need not check.
template <class T>
T& FindOnOwner(puddle::Ref<T>& cache, puddle::SceneObject& owner, const char* what) {
  if (!cache) cache = owner.GetComponent<T>();
  if (!cache)
    throw puddle::InvalidOperationException(std::string("The slime ") + owner.Name() + " of game 8 has no " + what + ".");
  return *cache;
}
}  // namespace

Common::Slime::ISlimeTypeProvider& Slime::TypeProvider() { return FindOnOwner(typeProvider_, Owner(), "SlimeTypeProvider"); }
Common::Slime::ISlimeColorRenderer& Slime::ColorRenderer() { return FindOnOwner(colorRenderer_, Owner(), "SlimeColorRenderer"); }
Common::Slime::ISlimeNameReader& Slime::NameReader() { return FindOnOwner(nameReader_, Owner(), "SlimeNameReader"); }

puddle::Ref<puddle::SceneObject> Slime::ColliderObject() const {
  if (!collider2D) throw puddle::InvalidOperationException("A slime of game 8 has no collider2D set.");
  return collider2D->OwnerRef();
}

puddle::Observable<puddle::Unit> Slime::DidColliderEnterAsObservable(puddle::Ref<puddle::Collider2D> targetCollider) {
  return puddle::ObservableCollision2DTrigger::On(*ColliderObject())
      .OnTriggerEnter2DAsObservable()
      .Where([targetCollider](const puddle::Ref<puddle::Collider2D>& other) { return other && other == targetCollider; })
      .AsUnitObservable();
}

puddle::Observable<puddle::Unit> Slime::DidColliderExitAsObservable(puddle::Ref<puddle::Collider2D> targetCollider) {
  return puddle::ObservableCollision2DTrigger::On(*ColliderObject())
      .OnTriggerExit2DAsObservable()
      .Where([targetCollider](const puddle::Ref<puddle::Collider2D>& other) { return other && other == targetCollider; })
      .AsUnitObservable();
}

// The flag is set before the reading starts, so a second contact during it neither restarts the
// animation nor overlaps the voice. The animator is optional; the name reader is required.
void Slime::PerformFound() {
  if (isFound_) return;
  isFound_ = true;
  if (animator) animator->SetTrigger(AnimatorParameter::Found);
  // The flag clears once the name has been said; after the slime's destruction nothing runs.
  puddle::WaitThen(*this, NameReader().ReadAsync(1.0f, DestroyCancellationToken()), [this] { isFound_ = false; });
}

}  // namespace Quibblo::Game08::View::Game
