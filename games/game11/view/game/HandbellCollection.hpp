/*
 * Lets a listener treat the whole row as one bell that sends different pitches. It keeps no state
 * beyond the bound list and asks the bells themselves each time.
 */
#pragma once
// The eight bells of the row, set in the scene.
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/game11/view/game/Handbell.hpp"
#include "games/game11/view/game/IHandbellCollection.hpp"

namespace Quibblo::Game11::View::Game {

class HandbellCollection : public puddle::Component, public IHandbellCollection {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game11.View.Game.HandbellCollection";
  static void Bind(puddle::BinderOf<HandbellCollection> auto& b) { b.Field("handbellList", &HandbellCollection::handbellList); }

  puddle::Observable<Model::HandbellPitch> OnTaikoPressAsObservable() const override;
  puddle::Observable<Model::HandbellPitch> OnTaikoReleaseAsObservable() const override;
  bool isTapEach() const override;

  // Entries may be empty, and the methods pass over them. Fill the list before asking for a
  // stream.
  std::vector<puddle::Ref<Handbell>> handbellList;
};

}  // namespace Quibblo::Game11::View::Game
