#include "games/game01/presenter/GamePresenter.hpp"

#include <string>

namespace Quibblo::Game01::Presenter {

View::Game::ILayoutPattern& GamePresenter::Layout(int index) const {
  for (const auto& layout : layoutPatternList)
    if (auto* l = layout.Get(); l && l->Index() == index) return *l;
  throw puddle::InvalidOperationException("Sequence contains no matching element: no layout pattern has the index " +
                                          std::to_string(index) + ".");
}

void GamePresenter::SetSlimeShapeColliderDictionary(std::shared_ptr<const Model::ShapeColliderDictionary> dictionary) {
  for (const auto& layout : layoutPatternList)
    if (auto* l = layout.Get()) l->SetSlimeShapeColliderDictionary(dictionary);
}

void GamePresenter::SetSlimeSpeed(Model::SlimeSpeed speed) {
  for (const auto& layout : layoutPatternList)
    if (auto* l = layout.Get()) l->SetSlimeSpeed(speed);
}

void GamePresenter::PlayAudioClipOneShot(puddle::Ref<puddle::AudioClip> clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip, 1.0f);
}

}  // namespace Quibblo::Game01::Presenter
