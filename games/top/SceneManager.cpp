#include "games/top/SceneManager.hpp"

#include <algorithm>
#include <exception>

#include "engine/content/Catalog.hpp"
#include "engine/content/TypeRegistry.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/rx/FrameStreams.hpp"
#include "engine/task/Waits.hpp"
#include "games/top/ShellFramework.hpp"
#include "games/top/menu/MenuPresenter.hpp"

namespace Quibblo::Top {
namespace {

puddle::Ref<SceneManager>& InstanceSlot() {
  static puddle::Ref<SceneManager> instance;
  return instance;
}

template <class E>
void AppendNames(std::vector<std::string>& out) {
  out.clear();
  for (const auto& name : puddle::EnumInfoOf<E>().Names()) out.push_back(name);
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

std::string ActiveSceneAddress() {
  puddle::Scene* scene = puddle::Engine::Current().ActiveScene();
  if (!scene) return {};
  return scene->Address().empty() ? scene->Name() : scene->Address();
}

std::string ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

puddle::Ref<SceneManager> SceneManager::Instance() { return InstanceSlot(); }

void SceneManager::Initialize() {
  // Diagnostic lines of the shell and the mini-games stay silent for the whole run.
  puddle::Debug::SetLogEnabled(false);
  if (InstanceSlot()) return;

  puddle::Engine& engine = puddle::Engine::Current();
  auto object = puddle::SceneObject::CreateRoot("SceneManager", engine.PersistentScene());
  SceneManager* manager = object->AddComponent<SceneManager>();
  InstanceSlot() = puddle::Ref<SceneManager>(manager);

  manager->FillSceneLists();
  manager->ChangeCurrentSceneType(ActiveSceneAddress());
  manager->LoadMusicAsync(manager->DestroyCancellationToken()).Forget();
  manager->LoadHeaderMenuAsync(manager->DestroyCancellationToken()).Forget();

  puddle::Ref<SceneManager> self(manager);
  puddle::Observables::EveryUpdate()
      .Subscribe([self](long long) {
        if (SceneManager* m = self.Get()) {
          m->MonitorMenu();
          m->TickTimer();
        }
      })
      .AddTo(*manager);
}

void SceneManager::FillSceneLists() {
  AppendNames<GameSceneName>(GameSceneList);
  AppendNames<SettingsSceneName>(SettingSceneList);
  AppendNames<TopSceneName>(TopSceneList);
}

puddle::Task<void> SceneManager::LoadMusicAsync(puddle::CancellationToken token) {
  puddle::Ref<SceneManager> self(this);
  auto& catalog = puddle::Catalog::Current();
  auto top = co_await catalog.LoadAsync<puddle::AudioClip>(kTitleMusicAddress, token);
  self->BGMTop = top;
  auto game2 = co_await catalog.LoadAsync<puddle::AudioClip>(kGameMusic2Address, token);
  self->BGMGame = game2;
  // The game music is drawn once per run.
  if (GetRandBool(self->BGMRate)) {
    auto game = co_await catalog.LoadAsync<puddle::AudioClip>(kGameMusicAddress, token);
    self->BGMGame = game;
    // The other track is not played in this run: its PCM (about 13 MB) need not stay.
    catalog.Release(kGameMusic2Address);
  }
  self->PlayBGM();
}

puddle::Task<void> SceneManager::LoadHeaderMenuAsync(puddle::CancellationToken token) {
  puddle::Ref<SceneManager> self(this);
  co_await puddle::WaitNextFrame(token);
  // Its pictures are decoded on the workers, not in a frame of the start: the menu is first seen
  // in a game, while the first frames are the player's wait for the title.
  auto& catalog = puddle::Catalog::Current();
  auto prepared = co_await catalog.PrepareAsync(catalog.PreparableAddressesIn(kMenuCanvasAddress), token);
  auto& engine = puddle::Engine::Current();
  // Built straight into the surviving scene, so that it is never part of a scene that goes.
  auto holder = puddle::SceneObject::CreateRoot("MenuCanvasRoot", engine.PersistentScene(), false);
  puddle::Ref<puddle::SceneObject> menu;
  try {
    menu = catalog.Instantiate(kMenuCanvasAddress, holder);
  } catch (...) {
    puddle::DestroyImmediate(holder.Get());
    throw;
  }
  // Active exactly when a game is shown; set before it leaves its inactive holder so that it wakes
  // only if it is to be seen.
  menu->SetActive(self->sceneType == SceneType::Game);
  menu->SetParent({}, true);
  if (menu->GetScene() != &engine.PersistentScene()) puddle::DontDestroyOnLoad(menu);
  puddle::DestroyImmediate(holder.Get());
  self->MenuCanvas = menu;
}

void SceneManager::LoadScene(const std::string& sceneName, const std::string& prevSceneName) {
  // Once the time is up nothing leaves the curtain but its own gated button, which opens it first.
  if (curtainStatus == CurtainStatus::Open) {
    puddle::Debug::Log("Scene change to " + sceneName + " refused: the time-up curtain is shown");
    return;
  }
  PrevScene = prevSceneName;
  AddCurtainCallback = nullptr;
  ChangeCurrentSceneType(sceneName);
  StoreCurrentGameScene(sceneName);
  PlayBGM();
  HideHeaderMenu();
  LoadSceneAsync(sceneName).Forget();
}

puddle::Task<void> SceneManager::LoadSceneAsync(std::string sceneName) {
  puddle::Ref<SceneManager> self(this);
  const std::string shown = ActiveSceneAddress();
  std::exception_ptr failure;
  try {
    co_await ShellFramework::LoadSceneWithoutCurtainAsync(sceneName, puddle::LoadSceneMode::Single);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  if (failure) {
    ++self->failedLoads_;
    puddle::Log::Error("Scene change to '" + sceneName + "' failed: " + ErrorText(failure));
    co_await self->RecoverFromFailedLoadAsync(sceneName, shown);
    co_return;
  }
  self->ShowHeaderMenu();
  ShellFramework::ReleaseInputPrevention();
  // A change that was under way when the time ran out has just taken the curtain away with the
  // scene under it.
  self->KeepCurtainShown();
}

// A failed change leaves the screen that was shown; it is opened afresh so that its buttons work
// again (a title's play button takes one tap per visit) and the kind, music and menu match it.
puddle::Task<void> SceneManager::RecoverFromFailedLoadAsync(std::string failedScene, std::string shownScene) {
  puddle::Ref<SceneManager> self(this);
  if (shownScene.empty() || shownScene == failedScene || !puddle::Catalog::Current().Contains(shownScene)) {
    ShellFramework::ResetInputPrevention();
    self->ShowOrHideHeaderMenu();
    self->KeepCurtainShown();
    co_return;
  }
  self->ChangeCurrentSceneType(shownScene);
  self->StoreCurrentGameScene(shownScene);
  self->PlayBGM();
  self->ShowOrHideHeaderMenu();
  std::exception_ptr failure;
  try {
    co_await ShellFramework::LoadSceneWithoutCurtainAsync(shownScene, puddle::LoadSceneMode::Single);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    puddle::Log::Error("Reopening '" + shownScene + "' failed as well: " + ErrorText(failure));
    ShellFramework::ResetInputPrevention();
  }
  if (self) self->KeepCurtainShown();
}

void SceneManager::LoadRandomGameScene() {
  if (curtainStatus == CurtainStatus::Open) return;  // as LoadScene: nothing leaves the curtain
  sceneType = SceneType::Game;
  PlayBGM();
  if (GameSceneList.empty()) return;
  int index = puddle::Random::Range(0, static_cast<int>(GameSceneList.size()));
  LoadScene(GameSceneList[static_cast<size_t>(index)]);
}

void SceneManager::ChangeCurrentSceneType(const std::string& sceneName) {
  if (Contains(GameSceneList, sceneName)) sceneType = SceneType::Game;
  if (Contains(TopSceneList, sceneName)) sceneType = SceneType::Top;
  if (Contains(SettingSceneList, sceneName)) sceneType = SceneType::Settings;
}

void SceneManager::StoreCurrentGameScene(const std::string& sceneName) {
  if (Contains(GameSceneList, sceneName)) currentGameSceneName_.SetValue(sceneName);
}

void SceneManager::PlayBGM() {
  switch (sceneType) {
    case SceneType::Game:
    case SceneType::Settings:
      if (BGMGame) ShellFramework::PlayBGM(BGMGame, true);
      break;
    case SceneType::Top:
      if (BGMTop) ShellFramework::PlayBGM(BGMTop, true);
      break;
  }
}

// The menu never comes back over the time-up curtain: its entries and back key would act under it.
void SceneManager::ShowOrHideHeaderMenu() {
  if (MenuCanvas) MenuCanvas->SetActive(sceneType == SceneType::Game && curtainStatus == CurtainStatus::Close);
}

void SceneManager::ShowHeaderMenu() {
  if (MenuCanvas && sceneType == SceneType::Game && curtainStatus == CurtainStatus::Close) MenuCanvas->SetActive(true);
}

void SceneManager::HideHeaderMenu() {
  if (MenuCanvas && sceneType != SceneType::Game) MenuCanvas->SetActive(false);
}

void SceneManager::ForceHideHeaderMenu() {
  if (!MenuCanvas) return;
  // An open panel is closed too: shown again later, the menu must not come back open (raw-touch
  // games ignore every touch while it is).
  if (auto* menu = MenuCanvas->GetComponent<MenuPresenter>()) menu->ClosePanelAtOnce();
  MenuCanvas->SetActive(false);
}

bool SceneManager::GetRandBool(int rate) { return puddle::Random::Range(0, 100) < rate; }

void SceneManager::MonitorMenu() {
  menuStatus = puddle::Engine::Current().FindWithTag(kMenuCanvasTag) ? MenuStatus::Open : MenuStatus::Close;
}

void SceneManager::TickTimer() {
  if (timerStatus != TimerStatus::Play) return;
  TimerTime += puddle::Time::DeltaTime();
  if (TimerTime >= SetMinutes * 60.0f) {
    CreateCurtain();
    SetMinutes = 0;
    TimerTime = 0;
    timerStatus = TimerStatus::None;
  }
}

void SceneManager::CreateCurtain() {
  curtainStatus = CurtainStatus::Open;
  ForceHideHeaderMenu();
  if (AddCurtainCallback) AddCurtainCallback();
  LoadCurtainAsync().Forget();
}

void SceneManager::KeepCurtainShown() {
  if (curtainStatus != CurtainStatus::Open) return;
  ForceHideHeaderMenu();
  if (curtainLoads_ > 0 || puddle::Engine::Current().FindScene(kCurtainSceneName)) return;
  LoadCurtainAsync().Forget();
}

puddle::Task<void> SceneManager::LoadCurtainAsync() {
  puddle::Ref<SceneManager> self(this);
  ++curtainLoads_;
  std::exception_ptr failure;
  try {
    co_await ShellFramework::LoadSceneAdditiveAsync(kCurtainSceneName);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  --self->curtainLoads_;
  if (failure) std::rethrow_exception(failure);
}

void SceneManager::SetTimer(float minutes) {
  if (minutes != 0) {
    puddle::Debug::Log(std::to_string(static_cast<int>(minutes)) + "分タイマーを設定しました");
    timerStatus = TimerStatus::Play;
    TimerTime = 0;
    SetMinutes = minutes;
  } else {
    puddle::Debug::Log("タイマーの設定を解除しました");
    SetMinutes = 0;
    TimerTime = 0;
    timerStatus = TimerStatus::None;
  }
}

void SceneManager::PoseTimer() {
  if (timerStatus == TimerStatus::Play) timerStatus = TimerStatus::Pose;
}

void SceneManager::ResumeTimer() {
  if (timerStatus == TimerStatus::Pose) timerStatus = TimerStatus::Play;
}

SceneManager::ParentalGateStatus SceneManager::GetParentalGateStatus() const {
  return ShellFramework::IsParentalGateVisible() ? ParentalGateStatus::Open : ParentalGateStatus::Close;
}

bool SceneManager::IsUnderCurtain(const puddle::SceneObject& object) {
  auto manager = Instance();
  if (!manager || manager->curtainStatus != CurtainStatus::Open) return false;
  const puddle::Scene* scene = object.GetScene();
  return !scene || scene->Name() != kCurtainSceneName;
}

void SceneManager::OnDestroy() {
  if (InstanceSlot() == puddle::Ref<SceneManager>(this)) InstanceSlot().Reset();
}

void SceneManager::Bind(puddle::Binder<SceneManager>& b) {
  b.Field("sceneType", &SceneManager::sceneType);
  b.Field("menuStatus", &SceneManager::menuStatus);
  b.Field("curtainStatus", &SceneManager::curtainStatus);
  b.Field("timerStatus", &SceneManager::timerStatus);
  b.Field("GameSceneList", &SceneManager::GameSceneList);
  b.Field("TopSceneList", &SceneManager::TopSceneList);
  b.Field("SettingSceneList", &SceneManager::SettingSceneList);
  b.Field("BGMTop", &SceneManager::BGMTop);
  b.Field("BGMGame", &SceneManager::BGMGame);
  b.Field("MenuCanvas", &SceneManager::MenuCanvas);
  b.Field("SetMinutes", &SceneManager::SetMinutes);
  b.Field("TimerTime", &SceneManager::TimerTime);
  b.Field("BGMRate", &SceneManager::BGMRate);
  b.Field("PrevScene", &SceneManager::PrevScene);
}

}  // namespace Quibblo::Top
