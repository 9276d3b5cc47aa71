#pragma once
// What one box of a row may hide: one of `contentList`, drawn afresh for every row.
#include <vector>

#include "engine/content/Binding.hpp"
#include "games/game03/model/Game03Enums.hpp"
#include "trellin/Extension/EnumerableExtensions.hpp"

namespace Quibblo::Game03::Model {

struct BoxContentChoice {
  static void Bind(puddle::BinderOf<BoxContentChoice> auto& b) { b.Field("contentList", &BoxContentChoice::contentList); }
  const std::vector<BoxContentType>& ContentList() const { return contentList; }
  // A uniformly random entry; an empty list is an InvalidOperationException.
  BoxContentType GetContent() const { return Trellin::EnumerableExtensions::RandomOne(contentList); }

  std::vector<BoxContentType> contentList;
};

}  // namespace Quibblo::Game03::Model
