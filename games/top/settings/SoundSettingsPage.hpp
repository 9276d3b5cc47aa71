#pragma once
// The sound page for grown-ups: music and effects volume in steps, and a mute for all sound. Each
// change is stored at once and heard at once.
#include <string>

#include "engine/ui/Graphic.hpp"
#include "games/top/model/ParentSettings.hpp"
#include "trellin/Core/PresenterBase.hpp"
#include "trellin/UI/BasicButton.hpp"

namespace Quibblo::Top {

class SoundSettingsPage : public Quibblo::Trellin::PresenterBase {
 public:
  puddle::Ref<Quibblo::Trellin::UI::BasicButton> musicDown, musicUp, effectsDown, effectsUp, muteButton;
  puddle::Ref<puddle::Text> musicValue, effectsValue, muteLabel;

  template <class B>
  static void Bind(B& b) {
    b.Field("musicDown", &SoundSettingsPage::musicDown);
    b.Field("musicUp", &SoundSettingsPage::musicUp);
    b.Field("musicValue", &SoundSettingsPage::musicValue);
    b.Field("effectsDown", &SoundSettingsPage::effectsDown);
    b.Field("effectsUp", &SoundSettingsPage::effectsUp);
    b.Field("effectsValue", &SoundSettingsPage::effectsValue);
    b.Field("muteButton", &SoundSettingsPage::muteButton);
    b.Field("muteLabel", &SoundSettingsPage::muteLabel);
  }

  // What the value labels show for a volume step ("7 / 10").
  static std::string VolumeText(int volume);
  static std::string MuteText(bool isMute);

 protected:
  void Start() override;

 private:
  void Change(void (*edit)(Model::SoundSetting&));
  void Show(const Model::SoundSetting& setting);
};

// The kiosk mode switch on the parents' page.
class KioskToggle : public Quibblo::Trellin::PresenterBase {
 public:
  puddle::Ref<Quibblo::Trellin::UI::BasicButton> button;
  puddle::Ref<puddle::Text> label;

  template <class B>
  static void Bind(B& b) {
    b.Field("button", &KioskToggle::button);
    b.Field("label", &KioskToggle::label);
  }

  // The label: the stored setting, and whether the run's --kiosk keeps kiosk mode on anyway.
  static std::string LabelText(bool isKiosk, bool byOption);

 protected:
  void Start() override;

 private:
  void Show();
};

}  // namespace Quibblo::Top
