/*
 * Moves the grown-ups' settings between the persistent store and the systems that obey them. A
 * setter writes the record, starts the save and applies the value in the same call, so the change
 * takes effect without waiting for the save. Apply reads both settings back through the getters
 * and uses the same helpers as the setters.
 */
#include "games/top/model/ParentSettingsService.hpp"

#include <algorithm>

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Platform.hpp"
#include "trellin/Core/PersistentData.hpp"
#include "trellin/Core/PersistentRecordTypes.hpp"

namespace Quibblo::Top::Model {
namespace {

template <class Record>
void RegisterRecord() {
  // Registers a type only if it is not yet known, so calling this again is harmless.
  if (!Quibblo::Trellin::PersistentRecordTypes::Find(std::type_index(typeid(Record)))) {
    Quibblo::Trellin::PersistentRecordTypes::Register<Record>(Record::kTypeName, Record::kAssembly);
  }
}

float Level(int volume, bool mute) {
  // The cast makes this a float division: volume 7 gives 0.7, where integers would give 0.
  // Clamping here also covers values read from the store, so 15 gives 1.0. Mute gives 0 and leaves
  // the stored volumes alone.
  return mute ? 0.0f : static_cast<float>(std::clamp(volume, 0, SoundSetting::kMaxVolume)) / SoundSetting::kMaxVolume;
}

void ApplySound(const SoundSetting& s) {
  auto& audio = puddle::AudioSystem::Current();
  audio.SetGroupVolume(puddle::AudioGroup::Music, Level(s.musicVolume, s.isMute));
  audio.SetGroupVolume(puddle::AudioGroup::Effects, Level(s.effectsVolume, s.isMute));
}

void ApplyKiosk(bool isKiosk) {
  // With no engine running, or no platform, the setting is stored but not applied.
  if (!puddle::Engine::HasCurrent()) return;
  if (puddle::Platform* platform = puddle::Engine::Current().GetPlatform()) platform->SetKioskSetting(isKiosk);
}

}  // namespace

void RegisterParentSettingRecords() {
  RegisterRecord<SoundSetting>();
  RegisterRecord<KioskSetting>();
}

SoundSetting ParentSettingsService::GetSound() {
  auto& store = GetPersistentData();
  // Checking Has first means that reading defaults does not add a record to the store.
  return store.Has<SoundSetting>() ? store.Get<SoundSetting>() : SoundSetting{};
}

bool ParentSettingsService::GetKiosk() {
  auto& store = GetPersistentData();
  return store.Has<KioskSetting>() && store.Get<KioskSetting>().isKiosk;
}

void ParentSettingsService::SetSound(SoundSetting setting) {
  // Clamping precedes both storing and applying, so the two agree: 12 becomes 10 and -3 becomes 0.
  setting.musicVolume = std::clamp(setting.musicVolume, 0, SoundSetting::kMaxVolume);
  setting.effectsVolume = std::clamp(setting.effectsVolume, 0, SoundSetting::kMaxVolume);
  auto& store = GetPersistentData();
  store.Set<SoundSetting>(setting);
  store.SaveAsync().Forget();
  ApplySound(setting);
}

void ParentSettingsService::SetKiosk(bool isKiosk) {
  auto& store = GetPersistentData();
  store.Set<KioskSetting>(KioskSetting{isKiosk});
  store.SaveAsync().Forget();
  ApplyKiosk(isKiosk);
}

void ParentSettingsService::Apply() {
  ApplySound(GetSound());
  ApplyKiosk(GetKiosk());
}

}  // namespace Quibblo::Top::Model
