/*
 * Builds the row of star buttons anew at each Rewind and passes every tap on as the colour of its
 * star. The old buttons are removed first, then the shuffled colours are instantiated one by one,
 * placed, subscribed and recorded. The button list and the colour list grow together, so the same
 * index means the same star in both.
 */
#include "trellin/UI/Internal/ParentalGate/StarIcons.hpp"

#include "engine/content/Catalog.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "trellin/Core/TrellinException.hpp"
#include "trellin/Extension/EnumerableExtensions.hpp"
#include "trellin/Utility/EnumUtility.hpp"

namespace Quibblo::Trellin::UI::Internal::ParentalGate {

void StarIcons::Bind(puddle::Binder<StarIcons>& b) {
  b.Field("starIconButtonPrefab", &StarIcons::starIconButtonPrefab);
  b.Field("starIconSprites", &StarIcons::starIconSprites);
  b.Field("starSpacing", &StarIcons::starSpacing);
}

void StarIcons::Rewind() {
  for (const auto& button : starIconButtons_) {
    // A button that is already gone is skipped.
    if (auto* b = button.Get()) {
      b->Owner().SetActive(false);  // gone from the row at once; destroyed at the end of the frame
      puddle::Destroy(b->OwnerRef());
    }
  }
  starIconButtons_.clear();
  starOrder_.clear();

  const std::vector<StarColor> colours = EnumUtility::GetValues<StarColor>();
  for (StarColor colour : EnumerableExtensions::Shuffle(colours)) {
    puddle::Ref<puddle::SceneObject> star = puddle::Catalog::Current().Instantiate(starIconButtonPrefab, OwnerRef());
    auto* button = star ? star->GetComponentInChildren<BasicButton>(true) : nullptr;
    if (!button) {
      // Stops at the first star without a BasicButton; the message names the prefab and asks to
      // check the layout.
      throw TrellinException("StarIcons の starIconButtonPrefab \"" + starIconButtonPrefab +
                             "\" に BasicButton がありません。\nレイアウトを確認してください。");
    }
    star->SetName(std::string(puddle::EnumName(colour)));  // "Blue", "Pink", "Yellow": scripts can find them
    if (auto* image = star->GetComponentInChildren<puddle::Image>(true)) image->SetSprite(starIconSprites[colour]);
    // The row is centred on this object.
    if (auto* rect = star->GetComponent<puddle::RectTransform>()) {
      // starOrder_ does not hold this star yet, so its size is this star's index. With three
      // colours and a spacing of 280 the offsets are -280, 0 and 280. Pushing the colour earlier
      // would shift the row.
      float offset = (static_cast<float>(starOrder_.size()) - (static_cast<float>(colours.size()) - 1) / 2) * starSpacing;
      rect->SetAnchoredPosition({offset, 0});
    }
    // The colour is captured by value, so each button keeps its own after the loop moves on.
    button->OnTapAsObservable()
        .Subscribe([this, colour](const puddle::Unit&) { selectStarSubject_.OnNext(colour); })
        .AddTo(*this);
    starIconButtons_.emplace_back(button);
    starOrder_.push_back(colour);
  }
}

}  // namespace Quibblo::Trellin::UI::Internal::ParentalGate
