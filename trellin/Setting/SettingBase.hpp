#pragma once
// Settings: data assets found by type in the settings container.
#include "engine/content/Asset.hpp"
#include "engine/content/Binding.hpp"
#include "trellin/Core/IDisposable.hpp"

namespace Quibblo::Trellin {

class SettingBase : public puddle::DataAsset {};

// A setting that exists once, reached through its class's Current after MarkAsCurrent.
template <class TSetting>
class SingletonSettingBase : public SettingBase, public IDisposable {
 public:
  static puddle::Ref<TSetting> Current() { return CurrentSlot(); }
  void MarkAsCurrent() { CurrentSlot() = puddle::Ref<TSetting>(static_cast<TSetting*>(this)); }
  void Dispose() override { CurrentSlot() = nullptr; }

 private:
  static puddle::Ref<TSetting>& CurrentSlot() {
    static puddle::Ref<TSetting> current;
    return current;
  }
};

}  // namespace Quibblo::Trellin
