/*
 * Links the header menu to the scene manager and to the jingle messages. A game-change tap travels
 * from the button's subject to DoGameChange and on to the manager, while start and finish messages
 * switch all entries together.
 */
#include "games/top/menu/MenuPresenter.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/rx/MessageBroker.hpp"
#include "games/top/SceneManager.hpp"
#include "trellin/Message/PlayMEFinishMessage.hpp"
#include "trellin/Message/PlayMEStartMessage.hpp"

namespace Quibblo::Top {

void MenuPresenter::Start() {
  puddle::Ref<MenuPresenter> self(this);
  if (gameChangeButton) {
    gameChangeButton->GameChangeButtonSubject()
        .Subscribe([self](const puddle::Unit&) {
          if (auto* p = self.Get()) p->DoGameChange();
        })
        .AddTo(*this);
  }
  StartObservingPlayME();
}

void MenuPresenter::StartObservingPlayME() {
  namespace Message = ::Trellin::Runtime::Scripts::Message;
  puddle::Ref<MenuPresenter> self(this);
  // Starts are not counted, so the message received last decides whether the entries are tappable.
  puddle::MessageBroker::Default()
      .Receive<Message::PlayMEStartMessage>()
      .Subscribe([self](const Message::PlayMEStartMessage&) {
        if (auto* p = self.Get()) p->SetMenuButtonsTapEnabled(false);
      })
      .AddTo(*this);
  puddle::MessageBroker::Default()
      .Receive<Message::PlayMEFinishMessage>()
      .Subscribe([self](const Message::PlayMEFinishMessage&) {
        if (auto* p = self.Get()) p->SetMenuButtonsTapEnabled(true);
      })
      .AddTo(*this);
}

void MenuPresenter::SetMenuButtonsTapEnabled(bool value) {
  for (auto& entry : menuButtonList) {
    // Empty list slots are skipped, so an unset entry does not stop the others from being
    // switched.
    if (entry) entry->SetTapEnabled(value);
  }
}

namespace {

// Searches depth first below the given object, whose own tag is not checked. The search does not
// descend into a match, since deactivating it hides its children too; several matches in separate
// branches are all deactivated.
void DeactivateTagged(puddle::SceneObject& object, const std::string& tag) {
  for (const auto& child : object.Children()) {
    if (child->Tag() == tag) child->SetActive(false);
    else DeactivateTagged(*child, tag);
  }
}

}  // namespace

void MenuPresenter::ClosePanelAtOnce() { DeactivateTagged(Owner(), SceneManager::kMenuCanvasTag); }

void MenuPresenter::DoGameChange() {
  // Without a scene manager the request is dropped.
  if (auto manager = SceneManager::Instance()) manager->LoadRandomGameScene();
}

}  // namespace Quibblo::Top
