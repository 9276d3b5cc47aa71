/*
 * Holds the boxes of one row in order and offers them to the presenter by position. Calls for one
 * box are forwarded inline after the bounds check in BoxAt, while calls for the whole row and the
 * event streams walk boxList in the source file.
 */
#pragma once
#include <functional>
#include <vector>

#include "engine/content/Binding.hpp"
#include "engine/core/Component.hpp"
#include "games/game03/view/game/Box.hpp"
#include "games/game03/view/game/IArea.hpp"

namespace Quibblo::Game03::View::Game {

class Area : public puddle::Component, public IArea {
 public:
  static constexpr const char* kTypeName = "Quibblo.Game03.View.Game.Area";
  static void Bind(puddle::BinderOf<Area> auto& b) {
    b.Field("areaType", &Area::areaType);
    b.Field("boxList", &Area::boxList);
  }

  Model::AreaType AreaType() const override { return areaType; }
  // Counts slots, empty ones included, so a count of 3 does not promise three usable boxes.
  int BoxCount() const override { return static_cast<int>(boxList.size()); }
  puddle::Vector3 Position() const override;
  void SetPosition(puddle::Vector3 position) override;
  void AllBoxesApplyColorSet(const BoxColors& colors) override;
  void AllBoxesStartWaiting() override;
  void BoxClose(int boxIndex) override { BoxAt(boxIndex).Close(); }
  void BoxOpen(int boxIndex) override { BoxAt(boxIndex).Open(); }
  void BoxSetContent(int boxIndex, Model::BoxContentType content) override { BoxAt(boxIndex).SetContent(content); }
  puddle::Observable<int> BoxWillTapAsObservable() override;
  puddle::Observable<int> BoxWillOpenAsObservable() override;
  puddle::Observable<int> BoxDidOpenAsObservable() override;

  Model::AreaType areaType = Model::AreaType::AreaPlay;
  // The order matters: the position in this list is the boxIndex that callers pass, and it has to
  // match each box's index field for the streams to agree with it.
  std::vector<puddle::Ref<Box>> boxList;

 private:
  // The box at that position of the row; ArgumentOutOfRangeException outside it.
  IBox& BoxAt(int boxIndex) const;
  // Calls the given function once per box present to get its event stream, then replaces each
  // event with that box's index.
  puddle::Observable<int> MergeBoxStreams(const std::function<puddle::Observable<puddle::Unit>(IBox&)>& stream) const;
};

}  // namespace Quibblo::Game03::View::Game
