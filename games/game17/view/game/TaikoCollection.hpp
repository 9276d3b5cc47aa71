/*
 * Merges the tap streams of the listed drums into one, so GamePresenter can subscribe once and
 * tell drums apart by the type sent.
 */
#pragma once
// The three drums, set in the scene; their taps merged.
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/game17/view/game/Taiko.hpp"

namespace Quibblo::Game17::View::Game {

class TaikoCollection : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game17.View.Game.TaikoCollection";
  static void Bind(puddle::BinderOf<TaikoCollection> auto& b) { b.Field("taikoList", &TaikoCollection::taikoList); }

  puddle::Observable<Model::TaikoType> OnClickedAsObservable() const {
    // Built from the list as it stands at the call: a drum added to taikoList later is not in a
    // stream already returned.
    std::vector<puddle::Observable<Model::TaikoType>> streams;
    for (const auto& taiko : taikoList)
      if (taiko) streams.push_back(static_cast<const ITaiko&>(*taiko).OnClickedAsObservable());
    return puddle::Observable<Model::TaikoType>::MergeAll(std::move(streams));
  }

  std::vector<puddle::Ref<Taiko>> taikoList;
};

}  // namespace Quibblo::Game17::View::Game
