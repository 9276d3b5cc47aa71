#pragma once
// One item as the scene sets it: its kind, its picture and the picture of its glow.
#include "engine/content/Binding.hpp"
#include "engine/render/Texture.hpp"
#include "games/game12/model/ItemType.hpp"

namespace Quibblo::Game12::Model {

struct ItemModel {
  static void Bind(puddle::BinderOf<ItemModel> auto& b) {
    b.Field("itemType", &ItemModel::itemType);
    b.Field("sprite", &ItemModel::sprite);
    b.Field("spriteOutline", &ItemModel::spriteOutline);
  }
  Model::ItemType ItemType() const { return itemType; }
  puddle::Ref<puddle::Sprite> Sprite() const { return sprite; }
  puddle::Ref<puddle::Sprite> SpriteOutline() const { return spriteOutline; }

  Model::ItemType itemType = Model::ItemType::Cup;
  puddle::Ref<puddle::Sprite> sprite;
  puddle::Ref<puddle::Sprite> spriteOutline;
};

}  // namespace Quibblo::Game12::Model
