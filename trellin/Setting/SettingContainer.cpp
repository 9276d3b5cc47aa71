/*
 * Holds one shared reference to the enabled settings container and one to the enabled master data
 * container. OnEnable overwrites the reference and Current() hands it out. The master data
 * container also completes its list from the catalog before its entries look themselves up through
 * it.
 */
#include "trellin/Setting/SettingContainer.hpp"

#include <algorithm>

#include "engine/content/Catalog.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "trellin/Setting/MasterDataContainer.hpp"

namespace Quibblo::Trellin {
namespace {
puddle::Ref<SettingContainer>& CurrentSettings() {
  static puddle::Ref<SettingContainer> current;
  return current;
}
puddle::Ref<MasterDataContainer>& CurrentMasterData() {
  static puddle::Ref<MasterDataContainer> current;
  return current;
}
}  // namespace

void SettingContainer::Bind(puddle::Binder<SettingContainer>& b) { b.Field("settings", &SettingContainer::settings); }

puddle::Ref<SettingContainer> SettingContainer::Current() {
  auto& current = CurrentSettings();
  if (!current) current = nullptr;  // an unloaded asset reads as empty from now on
  return current;
}

void SettingContainer::OnEnable() { CurrentSettings() = puddle::Ref<SettingContainer>(this); }

void SettingContainer::OnDisable() {
  for (const auto& s : settings) {
    // Empty references and settings that are not IDisposable both cast to null and are skipped.
    if (auto* d = dynamic_cast<IDisposable*>(s.Get())) d->Dispose();
  }
}

void MasterDataContainer::Bind(puddle::Binder<MasterDataContainer>& b) {
  b.Field("masterDataList", &MasterDataContainer::masterDataList);
}

puddle::Ref<MasterDataContainer> MasterDataContainer::Current() {
  auto& current = CurrentMasterData();
  if (!current) current = nullptr;
  return current;
}

void MasterDataContainer::OnEnable() {
  // Comes first because the entries' RefreshCurrent() finds its container through Current().
  CurrentMasterData() = puddle::Ref<MasterDataContainer>(this);
  if (puddle::Catalog::HasCurrent()) {
    for (MasterDataBase<>* found : puddle::Catalog::Current().LoadAllAssetsOf<MasterDataBase<>>()) {
      puddle::Ref<MasterDataBase<>> entry(found);
      // Skipping assets already listed keeps the list free of repeats when enabled again: listed
      // A, B and found A, C gives A, B, C.
      if (std::find(masterDataList.begin(), masterDataList.end(), entry) == masterDataList.end()) masterDataList.push_back(entry);
    }
  }
  for (const auto& m : masterDataList) {
    if (MasterDataBase<>* data = m.Get()) data->RefreshCurrent();
  }
}

}  // namespace Quibblo::Trellin
