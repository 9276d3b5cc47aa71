#pragma once
// What a grown-up sets behind the parental gate: the sound and kiosk mode. Each is a record of its
// own in the persistent store (named "Quibblo.Top.Model.<Record>" in assembly "Quibblo.Top"), written
// only once a grown-up changed it, so a store without them reads and writes as before.
namespace Quibblo::Top::Model {

struct SoundSetting {
  static constexpr const char* kTypeName = "Quibblo.Top.Model.SoundSetting";
  static constexpr const char* kAssembly = "Quibblo.Top";
  static constexpr int kMaxVolume = 10;

  int musicVolume = kMaxVolume;    // 0 .. kMaxVolume
  int effectsVolume = kMaxVolume;  // 0 .. kMaxVolume
  bool isMute = false;

  template <class B>
  static void Bind(B& b) {
    b.Field("musicVolume", &SoundSetting::musicVolume);
    b.Field("effectsVolume", &SoundSetting::effectsVolume);
    b.Field("isMute", &SoundSetting::isMute);
  }
};

struct KioskSetting {
  static constexpr const char* kTypeName = "Quibblo.Top.Model.KioskSetting";
  static constexpr const char* kAssembly = "Quibblo.Top";

  bool isKiosk = false;

  template <class B>
  static void Bind(B& b) {
    b.Field("isKiosk", &KioskSetting::isKiosk);
  }
};

// Makes both records known to the store (once, before the store is loaded).
void RegisterParentSettingRecords();

}  // namespace Quibblo::Top::Model
