#pragma once
// Marks a settings type that belongs in the settings container the application preloads:
//   class UriSetting : public SettingBase {
//    public:
//     static constexpr PreloadedSettingAttribute kPreloadedSetting{};
//   };
// No run-time effect; the content lint and authoring tools read it.
#include <type_traits>

namespace Quibblo::Trellin {

struct PreloadedSettingAttribute {
  bool AllowMultiple = false;
};

template <class T>
concept PreloadedSetting = requires {
  { T::kPreloadedSetting } -> std::convertible_to<PreloadedSettingAttribute>;
};

}  // namespace Quibblo::Trellin
