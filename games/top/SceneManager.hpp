#pragma once
// The shell's one long-lived component: knows which scenes are games, the title and the settings
// pages, makes every scene change of the shell (with the right music and header menu state), picks
// random mini-games, and runs the play-time countdown whose end lays "AddCurtain" over the screen.
// Created by Initialize() before the first scene; reached through Instance(); never replaced.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Enum.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/task/Task.hpp"

namespace Quibblo::Top {

class SceneManager : public puddle::Component {
 public:
  // The value names of the three scene enumerations are the scene names.
  PUDDLE_NESTED_ENUM(GameSceneName, Game01, Game02, Game03, Game04, Game05, Game06, Game07, Game08, Game09, Game10, Game11,
                     Game12, Game13, Game14, Game15, Game16, Game17, Game18)
  PUDDLE_NESTED_ENUM(TopSceneName, Top)
  PUDDLE_NESTED_ENUM(SettingsSceneName, TopSettings, FAQ, License, PrivacyPolicy, Terms, TimerSettings, Tokushohou, TopParent,
                     TopSound)
  PUDDLE_NESTED_ENUM(SceneType, Game, Top, Settings)
  PUDDLE_NESTED_ENUM(MenuStatus, Close, Open)
  PUDDLE_NESTED_ENUM(CurtainStatus, Close, Open)
  PUDDLE_NESTED_ENUM(ParentalGateStatus, Close, Open)
  // "Pose" names the paused state.
  PUDDLE_NESTED_ENUM(TimerStatus, None, Play, Pose)

  static constexpr const char* kMenuCanvasTag = "MenuCanvas";
  static constexpr const char* kMenuCanvasAddress = "MenuCanvas";
  static constexpr const char* kCurtainSceneName = "AddCurtain";
  static constexpr const char* kTitleMusicAddress = "BGM_Top";
  static constexpr const char* kGameMusicAddress = "BGM_Game";
  static constexpr const char* kGameMusic2Address = "BGM_Game2";

  // The single instance (null before Initialize).
  static puddle::Ref<SceneManager> Instance();
  // Start-up hook: runs once before the first scene (see the .cpp for the order of its steps).
  static void Initialize();

  SceneType sceneType = SceneType::Top;
  MenuStatus menuStatus = MenuStatus::Close;
  CurtainStatus curtainStatus = CurtainStatus::Close;
  TimerStatus timerStatus = TimerStatus::None;
  std::vector<std::string> GameSceneList;
  std::vector<std::string> TopSceneList;
  std::vector<std::string> SettingSceneList;
  puddle::Ref<puddle::AudioClip> BGMTop;
  puddle::Ref<puddle::AudioClip> BGMGame;
  puddle::Ref<puddle::SceneObject> MenuCanvas;
  std::function<void()> AddCurtainCallback;
  float SetMinutes = 0;
  float TimerTime = 0;
  int BGMRate = 50;
  std::string PrevScene;

  // Fire and forget; `prevSceneName` may be empty.
  void LoadScene(const std::string& sceneName, const std::string& prevSceneName = {});
  void LoadRandomGameScene();
  // The last game scene loaded: the current value first, then each change.
  puddle::Observable<std::string> CurrentGameSceneName() const { return currentGameSceneName_.AsObservable(); }
  const std::string& CurrentGameSceneNameValue() const { return currentGameSceneName_.Value(); }

  void ChangeCurrentSceneType(const std::string& sceneName);
  void StoreCurrentGameScene(const std::string& sceneName);
  void PlayBGM();

  void ShowOrHideHeaderMenu();
  void ShowHeaderMenu();
  void HideHeaderMenu();
  void ForceHideHeaderMenu();

  // True with probability `rate` percent.
  static bool GetRandBool(int rate);

  void CreateCurtain();
  void SetTimer(float minutes);
  void PoseTimer();
  void ResumeTimer();
  float GetSetTimerMinutes() const { return SetMinutes; }

  void RegisterAddCurtainCallback(std::function<void()> action) { AddCurtainCallback = std::move(action); }
  void UnregisterAddCurtainCallback() { AddCurtainCallback = nullptr; }
  const std::string& GetPrevSceneName() const { return PrevScene; }
  MenuStatus GetMenuStatus() const { return menuStatus; }
  CurtainStatus GetCurtainStatus() const { return curtainStatus; }
  void SetCurtainStatus(CurtainStatus status) { curtainStatus = status; }
  ParentalGateStatus GetParentalGateStatus() const;
  // Whether the time-up curtain is shown over this object (it is not part of the curtain scene):
  // keys and buttons under the curtain must not act.
  static bool IsUnderCurtain(const puddle::SceneObject& object);

  // Counts scene changes that failed (for the state dump and tests).
  int FailedLoadCount() const { return failedLoads_; }

  static void Bind(puddle::Binder<SceneManager>& b);

 protected:
  void OnDestroy() override;

 private:
  void FillSceneLists();
  void MonitorMenu();
  void TickTimer();
  puddle::Task<void> LoadMusicAsync(puddle::CancellationToken token);
  puddle::Task<void> LoadHeaderMenuAsync(puddle::CancellationToken token);
  puddle::Task<void> LoadSceneAsync(std::string sceneName);
  puddle::Task<void> RecoverFromFailedLoadAsync(std::string failedScene, std::string shownScene);
  puddle::Task<void> LoadCurtainAsync();
  // While the time is up: the menu hidden and the curtain scene open (laid again if a scene change
  // that was already under way took it away).
  void KeepCurtainShown();

  puddle::ReactiveProperty<std::string> currentGameSceneName_;
  int failedLoads_ = 0;
  int curtainLoads_ = 0;  // curtain loads under way
};

}  // namespace Quibblo::Top
