#pragma once
// The preloaded container of settings assets; settings are found by type, in list order.
#include <functional>
#include <vector>

#include "trellin/Setting/SettingBase.hpp"

namespace Quibblo::Trellin {

class SettingContainer : public puddle::DataAsset {
 public:
  static void Bind(puddle::Binder<SettingContainer>& b);

  // The enabled container; null when none is, or it has been unloaded.
  static puddle::Ref<SettingContainer> Current();

  template <class T>
  puddle::Ref<T> Find() const {
    return Find<T>([](const T&) { return true; });
  }
  template <class T>
  puddle::Ref<T> Find(const std::function<bool(const T&)>& predicate) const {
    for (const auto& s : settings) {
      if (T* t = dynamic_cast<T*>(s.Get()); t && predicate(*t)) return puddle::Ref<T>(t);
    }
    return {};
  }
  template <class T>
  std::vector<puddle::Ref<T>> FindAll() const {
    return FindAll<T>([](const T&) { return true; });
  }
  template <class T>
  std::vector<puddle::Ref<T>> FindAll(const std::function<bool(const T&)>& predicate) const {
    std::vector<puddle::Ref<T>> out;
    for (const auto& s : settings) {
      if (T* t = dynamic_cast<T*>(s.Get()); t && predicate(*t)) out.emplace_back(t);
    }
    return out;
  }

  void Add(puddle::Ref<SettingBase> item) { settings.push_back(item); }
  void AddRange(const std::vector<puddle::Ref<SettingBase>>& items) {
    settings.insert(settings.end(), items.begin(), items.end());
  }
  void Clear() { settings.clear(); }
  const std::vector<puddle::Ref<SettingBase>>& Settings() const { return settings; }

  void OnEnable() override;
  // Disposes every disposable setting, in list order.
  void OnDisable() override;

  std::vector<puddle::Ref<SettingBase>> settings;
};

}  // namespace Quibblo::Trellin
