#pragma once
// The 46 kana of the reading game. A value's name is the character itself, and it is what a
// button shows.
#include "engine/core/Enum.hpp"

namespace Quibblo::Game06::Model {

PUDDLE_ENUM(Character, あ, い, う, え, お, か, き, く, け, こ, さ, し, す, せ, そ, た, ち, つ, て, と, な, に, ぬ, ね, の, は, ひ,
            ふ, へ, ほ, ま, み, む, め, も, や, ゆ, よ, ら, り, る, れ, ろ, わ, を, ん)

}  // namespace Quibblo::Game06::Model
