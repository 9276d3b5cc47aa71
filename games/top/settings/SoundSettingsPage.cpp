/*
 * Both components follow one cycle: a tap changes the setting through ParentSettingsService, then
 * the labels are redrawn from what the service returns. Neither keeps a copy of the setting, so
 * the service is the single source for the display. On the sound page each button supplies only a
 * small edit function, and Change does the reading, storing and redrawing around it.
 */
#include "games/top/settings/SoundSettingsPage.hpp"

#include <algorithm>
#include <functional>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "games/top/model/ParentSettingsService.hpp"
#include "trellin/Core/ServiceContainer.hpp"

namespace Quibblo::Top {
namespace {

using Model::ParentSettingsService;
using Model::SoundSetting;

// A null button is skipped quietly. Taps are not throttled, so quick taps on a volume button each
// count as a step.
void Subscribe(puddle::Ref<Quibblo::Trellin::UI::BasicButton> button, puddle::Component& owner, std::function<void()> action) {
  if (!button) return;
  button->OnTapAsObservable().Subscribe([action](const puddle::Unit&) { action(); }).AddTo(owner);
}

bool KioskByOption() {
  if (!puddle::Engine::HasCurrent()) return false;
  const puddle::Platform* platform = puddle::Engine::Current().GetPlatform();
  return platform != nullptr && platform->KioskByOption();
}

}  // namespace

std::string SoundSettingsPage::VolumeText(int volume) {
  // The clamp affects only the text. With a maximum of 10, a volume of 12 reads "10 / 10" and -3
  // reads "0 / 10".
  return std::to_string(std::clamp(volume, 0, SoundSetting::kMaxVolume)) + " / " + std::to_string(SoundSetting::kMaxVolume);
}

std::string SoundSettingsPage::MuteText(bool isMute) {
  return isMute ? "おと：けしている / Sound: muted" : "おと：でる / Sound: on";
}

void SoundSettingsPage::Start() {
  // All five are required before anything is subscribed: with one missing, no button works and the
  // labels are left as they were.
  if (!musicDown || !musicUp || !effectsDown || !effectsUp || !muteButton) {
    puddle::Log::Error("SoundSettingsPage on '" + Owner().Path() + "' needs its five buttons.");
    return;
  }
  puddle::Ref<SoundSettingsPage> self(this);
  // Wraps an edit as a tap action. The edit is a plain function pointer, so the lambdas passed in
  // cannot capture anything.
  auto change = [self](void (*edit)(SoundSetting&)) {
    return [self, edit] {
      if (auto* p = self.Get()) p->Change(edit);
    };
  };
  // Volumes stop at their limits: a tap at 0 stores 0 again.
  Subscribe(musicDown, *this, change([](SoundSetting& s) { s.musicVolume = std::max(0, s.musicVolume - 1); }));
  Subscribe(musicUp, *this,
            change([](SoundSetting& s) { s.musicVolume = std::min(SoundSetting::kMaxVolume, s.musicVolume + 1); }));
  Subscribe(effectsDown, *this, change([](SoundSetting& s) { s.effectsVolume = std::max(0, s.effectsVolume - 1); }));
  Subscribe(effectsUp, *this,
            change([](SoundSetting& s) { s.effectsVolume = std::min(SoundSetting::kMaxVolume, s.effectsVolume + 1); }));
  // Muting leaves both volumes as they are, so they apply again when the mute is lifted.
  Subscribe(muteButton, *this, change([](SoundSetting& s) { s.isMute = !s.isMute; }));
  Show(GetServiceContainer().Resolve<ParentSettingsService>().GetSound());
}

void SoundSettingsPage::Change(void (*edit)(SoundSetting&)) {
  auto& service = GetServiceContainer().Resolve<ParentSettingsService>();
  SoundSetting setting = service.GetSound();
  edit(setting);
  service.SetSound(setting);
  // Read back from the service, so the labels show what it holds after the write and not the local
  // copy.
  Show(service.GetSound());
}

void SoundSettingsPage::Show(const SoundSetting& setting) {
  if (auto* t = musicValue.Get()) t->SetText(VolumeText(setting.musicVolume));
  if (auto* t = effectsValue.Get()) t->SetText(VolumeText(setting.effectsVolume));
  if (auto* t = muteLabel.Get()) t->SetText(MuteText(setting.isMute));
}

std::string KioskToggle::LabelText(bool isKiosk, bool byOption) {
  std::string text = isKiosk ? "キオスクモード：オン / Kiosk mode: on" : "キオスクモード：オフ / Kiosk mode: off";
  // The note is added to the stored setting, not merged with it: a stored "off" with the option
  // reads "off" with the note on a second line.
  if (byOption) text += "\n(--kiosk: on for this run)";
  return text;
}

void KioskToggle::Start() {
  puddle::Ref<KioskToggle> self(this);
  Subscribe(button, *this, [self] {
    auto* p = self.Get();
    if (!p) return;
    auto& service = p->GetServiceContainer().Resolve<ParentSettingsService>();
    // Only the stored setting flips. The note from the option stays in the label either way.
    service.SetKiosk(!service.GetKiosk());
    p->Show();
  });
  Show();
}

void KioskToggle::Show() {
  if (auto* t = label.Get())
    t->SetText(LabelText(GetServiceContainer().Resolve<ParentSettingsService>().GetKiosk(), KioskByOption()));
}

}  // namespace Quibblo::Top
