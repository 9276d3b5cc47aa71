#pragma once
// The row of stars on the parental gate: one star button per colour, in a new random order at every
// rewind; a tap on a star (when its tap effect is over) tells the star's colour.
#include <string>
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/Texture.hpp"
#include "engine/rx/Subject.hpp"
#include "trellin/UI/BasicButton.hpp"
#include "trellin/UI/Internal/ParentalGate/StarColor.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Trellin::UI::Internal::ParentalGate {

class StarIcons : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Trellin.UI.Internal.ParentalGate.StarIcons";
  static void Bind(puddle::Binder<StarIcons>& b);

  // The layout of one star: a BasicButton with a UI image (on the button or a child).
  std::string starIconButtonPrefab;
  EnumSerializableDictionary<StarColor, puddle::Ref<puddle::Sprite>> starIconSprites;
  // The distance between the centres of neighbouring stars on the row, in canvas units.
  float starSpacing = 280;

  // Removes the stars made before and makes one per colour in a random order, as children of this row.
  void Rewind();
  puddle::Observable<StarColor> OnStarSelectedAsObservable() const { return selectStarSubject_.AsObservable(); }
  const std::vector<puddle::Ref<BasicButton>>& StarIconButtons() const { return starIconButtons_; }
  // The colour of each star, in their order on the row.
  const std::vector<StarColor>& StarOrder() const { return starOrder_; }

 private:
  puddle::Subject<StarColor> selectStarSubject_;
  std::vector<puddle::Ref<BasicButton>> starIconButtons_;
  std::vector<StarColor> starOrder_;
};

}  // namespace Quibblo::Trellin::UI::Internal::ParentalGate
