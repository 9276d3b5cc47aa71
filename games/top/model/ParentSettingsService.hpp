#pragma once
// Reads and writes the grown-ups' settings and puts them into effect: the sound on the audio
// system, kiosk mode on the platform.
#include "games/top/model/ParentSettings.hpp"
#include "trellin/Core/ServiceBase.hpp"

namespace Quibblo::Top::Model {

class ParentSettingsService : public Quibblo::Trellin::ServiceBase {
 public:
  // The stored settings; the defaults (full volume, sound on, no kiosk) when none are stored.
  SoundSetting GetSound();
  bool GetKiosk();
  // Stores the setting (volumes kept within 0 .. kMaxVolume), starts saving the store (not awaited:
  // a failed save only loses the change at the next start) and puts it into effect.
  void SetSound(SoundSetting setting);
  void SetKiosk(bool isKiosk);
  // Puts the stored settings into effect (at start, once the store is loaded).
  void Apply();
};

}  // namespace Quibblo::Top::Model
