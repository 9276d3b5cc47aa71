#pragma once
// One tappable item: its picture, the glow that pulses while it waits for a tap, and three
// timelines: waiting, settling when another item is chosen, and its own tap.
#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/rx/Subject.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "games/common/ObservablePointerDownTrigger.hpp"
#include "games/common/SpriteRendererGroup.hpp"
#include "games/game12/model/ItemType.hpp"

namespace Quibblo::Game12::View::Game {

class Item : public puddle::Component {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game12.View.Game.Item";
  static void Bind(puddle::BinderOf<Item> auto& b) {
    b.Field("index", &Item::index);
    b.Field("spriteRenderer", &Item::spriteRenderer);
    b.Field("spriteRendererOutline", &Item::spriteRendererOutline);
    b.Field("spriteRendererGroupOutline", &Item::spriteRendererGroupOutline);
    b.Field("timelineTap", &Item::timelineTap);
    b.Field("timelineStop", &Item::timelineStop);
    b.Field("timelineWait", &Item::timelineWait);
  }

  Model::ItemType ItemType() const { return itemType_; }
  void SetItemType(Model::ItemType type) { itemType_ = type; }
  bool IsWaiting() const { return isWaiting_; }
  // Both pictures; the glow starts out invisible.
  void SetSprites(puddle::Ref<puddle::Sprite> sprite, puddle::Ref<puddle::Sprite> spriteOutline);
  void StartWaiting();
  void StopWaiting();
  void PerformTap();
  // The item's kind on each pointer down.
  puddle::Observable<Model::ItemType> WillTapAsObservable() const { return willTapSubject_.AsObservable(); }
  // The item's kind whenever its tap timeline stops.
  puddle::Observable<Model::ItemType> DidTapAsObservable() const { return didTapSubject_.AsObservable(); }

  int index = 0;
  puddle::Ref<puddle::SpriteRenderer> spriteRenderer;
  puddle::Ref<puddle::SpriteRenderer> spriteRendererOutline;
  puddle::Ref<Common::SpriteRendererGroup> spriteRendererGroupOutline;
  puddle::Ref<puddle::PlayableDirector> timelineTap;
  puddle::Ref<puddle::PlayableDirector> timelineStop;
  puddle::Ref<puddle::PlayableDirector> timelineWait;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Model::ItemType itemType_ = Model::ItemType::Cup;
  bool isWaiting_ = false;
  puddle::Subject<Model::ItemType> willTapSubject_;
  puddle::Subject<Model::ItemType> didTapSubject_;
};

}  // namespace Quibblo::Game12::View::Game
