#pragma once
// Names the property that a serialized field backs (for the inspector and the content lint).
#include <cctype>
#include <string>

namespace Quibblo::Trellin {

struct BackingFieldAttribute {
  std::string PropertyName;

  // "m_isHighlighted" or "_isHighlighted" → "IsHighlighted", unless a name is already set.
  void SetPropertyNameIfEmpty(const std::string& fieldName) {
    std::string name = fieldName;
    if (name.rfind("m_", 0) == 0) name.erase(0, 2);
    else if (name.rfind('_', 0) == 0) name.erase(0, 1);
    if (!PropertyName.empty() || name.empty()) return;
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    PropertyName = name;
  }
};

}  // namespace Quibblo::Trellin
