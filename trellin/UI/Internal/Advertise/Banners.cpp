/*
 * Turns the text of a banner document into a list of shared banners and searches it by place code,
 * exactly or by prefix. Both searches go through the list in document order and compare
 * case-sensitively.
 */
#include "trellin/UI/Internal/Advertise/Banners.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/Exception.hpp"
#include "engine/content/JsonText.hpp"

namespace Quibblo::Trellin::UI::Internal::Advertise {

Banners Banners::Parse(const std::string& text, const std::string& source) {
  puddle::Json document;
  try {
    document = puddle::ParseJsonText(text);
  } catch (const puddle::JsonTextException& e) {
    // Rethrown as ContentException, so broken syntax and a wrong structure reach the caller as the
    // same type, with the source named.
    throw puddle::ContentException("The banner document " + source + " is not valid JSON: " + e.what());
  }
  if (!document.is_object()) throw puddle::ContentException("The banner document " + source + " must be a JSON object.");
  List banners;
  auto it = document.find("banners");
  // A missing or null "banners" gives an empty list. A single malformed entry, however, throws out
  // of the loop and rejects the whole document.
  if (it != document.end() && !it->is_null()) {
    if (!it->is_array()) throw puddle::ContentException("The banner document " + source + ": \"banners\" must be an array.");
    for (size_t i = 0; i < it->size(); ++i) {
      std::string where = source + " banners[" + std::to_string(i) + "]";
      banners.push_back(std::make_shared<Banner>(Banner::FromJson((*it)[i], where)));
    }
  }
  return Banners(std::move(banners));
}

std::shared_ptr<Banner> Banners::FindByPlaceCode(const std::string& placeCode) const {
  for (const auto& banner : banners_) {
    if (banner->PlaceCode() == placeCode) return banner;
  }
  throw puddle::InvalidOperationException("Sequence contains no matching element");
}

Banners::List Banners::FindAllByPavilionName(const std::string& pavilionName) const {
  std::string prefix(pavilionName.size(), '\0');
  std::transform(pavilionName.begin(), pavilionName.end(), prefix.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The underscore closes the name: "Zoo" becomes "zoo_", which matches "zoo_top" but not
  // "zoom_top". Only the name is lowered, so a place code "Zoo_top" does not match.
  prefix += "_";
  List found;
  for (const auto& banner : banners_) {
    // Searching backwards from position 0 tests the start alone, without scanning the rest of the
    // code.
    if (banner->PlaceCode().rfind(prefix, 0) == 0) found.push_back(banner);
  }
  return found;
}

}  // namespace Quibblo::Trellin::UI::Internal::Advertise
