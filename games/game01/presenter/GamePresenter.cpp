/*
 * Passes the shared settings on to all the layouts, looks up single layouts by index and plays
 * sound effects.
 */
#include "games/game01/presenter/GamePresenter.hpp"

#include "games/common/ViewLookup.hpp"

namespace Quibblo::Game01::Presenter {

View::Game::ILayoutPattern& GamePresenter::Layout(int index) const {
  return Common::FindByIndex(layoutPatternList, index, [] { return "game 1 has no layout pattern"; });
}

void GamePresenter::SetSlimeShapeColliderDictionary(std::shared_ptr<const Model::ShapeColliderDictionary> dictionary) {
  // Inactive layouts get the dictionary too; empty list entries are skipped.
  for (const auto& layout : layoutPatternList)
    if (auto* l = layout.Get()) l->SetSlimeShapeColliderDictionary(dictionary);
}

void GamePresenter::SetSlimeSpeed(Model::SlimeSpeed speed) {
  for (const auto& layout : layoutPatternList)
    if (auto* l = layout.Get()) l->SetSlimeSpeed(speed);
}

void GamePresenter::PlayAudioClipOneShot(puddle::Ref<puddle::AudioClip> clip) {
  // Sound is optional: with no source or no clip the call does nothing.
  if (audioSource && clip) audioSource->PlayOneShot(clip, 1.0f);
}

}  // namespace Quibblo::Game01::Presenter
