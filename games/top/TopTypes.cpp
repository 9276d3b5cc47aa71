/*
 * Ties the shell's component classes to the name strings by which the type registry knows them,
 * then passes on to the model code for the persistent records. The two groups go to different
 * registries: components to the engine's, records to the framework's list of persistent record
 * types. It has to run before the persistent store is loaded, because the records must be known by
 * then.
 */
#include "games/top/TopTypes.hpp"

#include "engine/content/TypeRegistry.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/attention/AttentionPresenter.hpp"
#include "games/top/menu/MenuParts.hpp"
#include "games/top/menu/MenuPresenter.hpp"
#include "games/top/model/ParentSettings.hpp"
#include "games/top/model/Tutorial.hpp"
#include "games/top/settings/BackKeyHandler.hpp"
#include "games/top/settings/CustomLoadSceneButton.hpp"
#include "games/top/settings/DialogCloseButton.hpp"
#include "games/top/settings/FAQWebView.hpp"
#include "games/top/settings/Quit.hpp"
#include "games/top/settings/SoundSettingsPage.hpp"
#include "games/top/settings/TokushohouButtons.hpp"
#include "games/top/settings/TreatSafeAreaUpper.hpp"
#include "games/top/timer/LockButton.hpp"
#include "games/top/timer/SetTime.hpp"
#include "games/top/title/TopPresenter.hpp"

namespace Quibblo::Top {

void RegisterTopTypes() {
  auto& r = puddle::TypeRegistry::Instance();
  // Class and string are paired by hand on each line, and the compiler does not check that they
  // agree. Renaming a class leaves its registered name unchanged unless the string is edited too.
  r.RegisterComponent<SceneManager>("Quibblo.Top.SceneManager");
  r.RegisterComponent<AttentionPresenter>("Quibblo.Top.AttentionPresenter");
  // This presenter lives in the Quibblo::Title::Presenter namespace, so its name carries that
  // prefix and not Quibblo.Top.
  r.RegisterComponent<Quibblo::Title::Presenter::TopPresenter>("Quibblo.Title.Presenter.TopPresenter");
  r.RegisterComponent<MenuPresenter>("Quibblo.Top.MenuPresenter");
  r.RegisterComponent<PlayMenuAnimation>("Quibblo.Top.PlayMenuAnimation");
  r.RegisterComponent<GameChangeButton>("Quibblo.Top.GameChangeButton");
  r.RegisterComponent<MenuButton>("Quibblo.Top.MenuButton");
  r.RegisterComponent<CloseButton>("Quibblo.Top.CloseButton");
  r.RegisterComponent<ShowMenuButton>("Quibblo.Top.ShowMenuButton");
  r.RegisterComponent<ArrowButton>("Quibblo.Top.ArrowButton");
  r.RegisterComponent<CustomLoadSceneButton>("Quibblo.Top.CustomLoadSceneButton");
  r.RegisterComponent<TokushohouCustomLoadSceneButton>("Quibblo.Top.TokushohouCustomLoadSceneButton");
  r.RegisterComponent<TokushohouBackButtonController>("Quibblo.Top.TokushohouBackButtonController");
  r.RegisterComponent<DialogCloseButton>("Quibblo.Top.DialogCloseButton");
  r.RegisterComponent<FAQWebView>("Quibblo.Top.FAQWebView");
  // The three back-key variants are registered by their own names; BackKeyHandler, which supplies
  // the key watching they rely on, gets no name here.
  r.RegisterComponent<CustomHeaderBackKey>("Quibblo.Top.CustomHeaderBackKey");
  r.RegisterComponent<CustomKeyEventHandler>("Quibblo.Top.CustomKeyEventHandler");
  r.RegisterComponent<CustomParentalGateBackKey>("Quibblo.Top.CustomParentalGateBackKey");
  r.RegisterComponent<Quit>("Quibblo.Top.Quit");
  r.RegisterComponent<SoundSettingsPage>("Quibblo.Top.SoundSettingsPage");
  r.RegisterComponent<KioskToggle>("Quibblo.Top.KioskToggle");
  r.RegisterComponent<TreatSafeAreaUpper>("Quibblo.Top.TreatSafeAreaUpper");
  r.RegisterComponent<SetTime>("Quibblo.Top.SetTime");
  r.RegisterComponent<LockButton>("Quibblo.Top.LockButton");
  // The record functions look for an existing entry first, so a record type that is already known
  // is left as it is.
  Model::RegisterTutorialRecord();
  Model::RegisterParentSettingRecords();
}

}  // namespace Quibblo::Top
