/*
 * Stands between the rules of game 8 and its scene objects. The short calls go straight to the
 * current arrangement, the light or the label; the private accessors fetch these and throw when
 * one is not set, so the forwarding methods need no null checks. currentArrangementPatternIndex_
 * is the state kept between calls, and SlimeCount and SlimeFound depend on it.
 */
#pragma once
// Game 8's presenter: reaches the arrangements, the light and the name label only through their
// interfaces, and plays the present and clear timelines.
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/common/DispatchReceiver.hpp"
#include "games/game08/presenter/IGamePresenter.hpp"
#include "games/game08/view/game/ArrangementPattern.hpp"
#include "games/game08/view/game/LightMask.hpp"
#include "games/game08/view/game/SlimeNameRenderer.hpp"
#include "trellin/Core/PresenterBase.hpp"

namespace Quibblo::Game08::Presenter {

class GamePresenter : public Trellin::PresenterBase, public IGamePresenter {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game08.Presenter.GamePresenter";
  static void Bind(puddle::BinderOf<GamePresenter> auto& b) {
    b.Field("arrangementPatternList", &GamePresenter::arrangementPatternList);
    b.Field("findOutAllSignalReceiver", &GamePresenter::findOutAllSignalReceiver);
    b.Field("lightMask", &GamePresenter::lightMask);
    b.Field("slimeNameRenderer", &GamePresenter::slimeNameRenderer);
    b.Field("timelinePresent", &GamePresenter::timelinePresent);
    b.Field("timelineClearList", &GamePresenter::timelineClearList);
  }
  // The signal of the clear timelines that starts the jingle.
  static constexpr const char* kFindOutAll = "DispatchFindOutAll";

  // Counts empty entries as well; choosing one of those makes SlimeCount and SlimeFound throw.
  int ArrangementPatternCount() const override { return static_cast<int>(arrangementPatternList.size()); }
  int SlimeCount() const override { return CurrentArrangementPattern().SlimeCount(); }
  void SetArrangementPatternIndex(int index) override;
  puddle::Observable<puddle::Unit> FindOutAllSignalDidReceiveAsObservable() override;
  puddle::Task<void> PerformPresentAsync(puddle::CancellationToken token) override;
  puddle::Task<void> PerformClearAsync(int index, puddle::CancellationToken token) override;
  puddle::Observable<Message::SlimeColliderMessage> SlimeDidLightMaskEnterAsObservable() override;
  puddle::Observable<Message::SlimeColliderMessage> SlimeDidLightMaskExitAsObservable() override;
  // The index is the slime's number within the current arrangement, so a contact must be handled
  // before the arrangement changes.
  void SlimeFound(int index) override { CurrentArrangementPattern().SlimePerformFound(index); }
  void SlimePresentName(Common::Slime::SlimeType type, Common::Slime::SlimeColor color) override {
    NameRenderer().PresentName(type, color);
  }
  void SlimeDismissName() override { NameRenderer().DismissName(); }
  void SlimeClearName() override { NameRenderer().ClearName(); }
  void LightMaskSetPosition(puddle::Vector3 position) override { Light().SetPosition(position); }
  puddle::Observable<puddle::Vector3> LightMaskOnBeginDragAsObservable() override { return Light().OnBeginDragAsObservable(); }
  puddle::Observable<puddle::Vector3> LightMaskOnDragAsObservable() override { return Light().OnDragAsObservable(); }
  puddle::Observable<puddle::Vector3> LightMaskOnEndDragAsObservable() override { return Light().OnEndDragAsObservable(); }
  std::vector<int> LightMaskOverlappingSlimeList() override;

  int CurrentArrangementPatternIndex() const { return currentArrangementPatternIndex_; }

  // Order matters: the interactor walks through the positions 0, 1, 2 and round again, and each
  // entry's own Index() must equal its position.
  std::vector<puddle::Ref<View::Game::ArrangementPattern>> arrangementPatternList;
  puddle::Ref<Common::DispatchReceiver> findOutAllSignalReceiver;
  puddle::Ref<View::Game::LightMask> lightMask;
  puddle::Ref<View::Game::SlimeNameRenderer> slimeNameRenderer;
  puddle::Ref<puddle::PlayableDirector> timelinePresent;
  // Matched to arrangementPatternList by position: arrangement 1 plays the second entry, and
  // PerformClearAsync throws when the list is too short.
  std::vector<puddle::Ref<puddle::PlayableDirector>> timelineClearList;

 private:
  // Looked up anew at each call, so a change of index takes effect at once; a reference kept
  // across rounds would still point to the old arrangement.
  View::Game::IArrangementPattern& CurrentArrangementPattern() const;
  View::Game::ILightMask& Light() const;
  View::Game::ISlimeNameRenderer& NameRenderer() const;

  // Starts at the position the interactor chooses first; until SetArrangementPatternIndex runs,
  // this class has not switched the arrangements on or off to match it.
  int currentArrangementPatternIndex_ = 0;
};

}  // namespace Quibblo::Game08::Presenter
