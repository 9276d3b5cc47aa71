/*
 * Keeps what one box hides and links its animation to the rest of the game. Commands go out as
 * animator triggers; the animation calls back into WillOpen and DidOpen, which pass the moment on
 * to subscribers through two subjects. Opening is therefore not finished when Open returns, and
 * code that depends on it has to wait for the DidOpen stream.
 */
#pragma once
// A surprise box of game 3. Its opening animation calls WillOpen and DidOpen.
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/rx/Subject.hpp"
#include "games/common/ObservablePointerDownTrigger.hpp"
#include "games/game03/view/game/IBox.hpp"
#include "trellin/Utility/EnumSerializableDictionary.hpp"

namespace Quibblo::Game03::View::Game {

class Box : public puddle::Component, public IBox {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game03.View.Game.Box";
  static void Bind(puddle::BinderOf<Box> auto& b) {
    b.Field("index", &Box::index);
    b.Field("animator", &Box::animator);
    b.Field("colorItemDictionary", &Box::colorItemDictionary);
    b.Field("contentObjectDictionary", &Box::contentObjectDictionary);
    // Bound by name so that the opening animation can call them; the strings have to match the
    // names used by the animation's events.
    b.Method("WillOpen", &Box::WillOpen);
    b.Method("DidOpen", &Box::DidOpen);
  }
  // Trigger names that the animator's controller has to define with the same spelling.
  struct AnimatorParameter {
    static constexpr const char* OpenItem = "OpenItem";
    static constexpr const char* OpenMimic = "OpenMimic";
    static constexpr const char* Close = "Close";
    static constexpr const char* Wait = "Wait";
  };

  int Index() const override { return index; }
  Model::BoxContentType Content() const { return content_; }
  void ApplyColorSet(const BoxColors& colors) override;
  void Close() override;
  void Open() override;
  void StartWaiting() override;
  void SetContent(Model::BoxContentType content) override;
  puddle::Observable<puddle::Unit> WillTapAsObservable() override;
  // Subscribers get a view of the subject, so only WillOpen and DidOpen can send events through
  // it.
  puddle::Observable<puddle::Unit> WillOpenAsObservable() override { return willOpen_.AsObservable(); }
  puddle::Observable<puddle::Unit> DidOpenAsObservable() override { return didOpen_.AsObservable(); }
  void WillOpen() { willOpen_.OnNext(puddle::Unit{}); }
  void DidOpen() { didOpen_.OnNext(puddle::Unit{}); }

  // Set by content, and sent by Area's streams as the identity of this box.
  int index = 0;
  puddle::Ref<puddle::Animator> animator;
  // One colour item can paint several renderers; empty references in the list are skipped.
  Trellin::EnumSerializableDictionary<Model::BoxColorItem, std::vector<puddle::Ref<puddle::SpriteRenderer>>> colorItemDictionary;
  Trellin::EnumSerializableDictionary<Model::BoxContentType, puddle::Ref<puddle::SceneObject>> contentObjectDictionary;

 private:
  void Fire(const char* trigger);
  Common::ObservablePointerDownTrigger& PointerDownTrigger();
  puddle::Ref<Common::ObservablePointerDownTrigger> pointerDownTrigger_;
  // Until SetContent is called, Open acts as for a cake, but the content objects keep whatever
  // visibility the scene gave them.
  Model::BoxContentType content_ = Model::BoxContentType::Cake;
  puddle::Subject<puddle::Unit> willOpen_;
  puddle::Subject<puddle::Unit> didOpen_;
};

}  // namespace Quibblo::Game03::View::Game
