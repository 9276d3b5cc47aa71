/*
 * Treats the balloons as one set: deals them colours, idles them together, merges their events and
 * tells when all have popped. Empty slots are skipped throughout.
 */
#include "games/game10/view/game/BalloonObjectCollection.hpp"

#include <algorithm>

#include "engine/core/Exception.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "games/game10/model/MasterData.hpp"

namespace Quibblo::Game10::View::Game {

using Common::Slime::SlimeColor;

// Takes the list by value, so erasing drawn entries leaves the caller's master data whole for the
// next set. The result always has exactly count entries. For example, two colours and three
// balloons give both colours in random order, then LightBlue with a warning.
std::vector<SlimeColor> BalloonObjectCollection::DrawColors(std::vector<SlimeColor> colours, size_t count) {
  std::vector<SlimeColor> drawn;
  drawn.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    if (colours.empty()) {
      puddle::Debug::LogWarning("game 10 has fewer balloon colours than balloons: check the master data's slimeColors");
      drawn.push_back(SlimeColor::LightBlue);
      continue;
    }
    const auto index = static_cast<size_t>(puddle::Random::Range(0, static_cast<int>(colours.size())));
    const SlimeColor colour = colours[index];
    // With duplicates in the list, this may remove an earlier equal entry than the one picked; the
    // colours left over are the same either way.
    colours.erase(std::find(colours.begin(), colours.end(), colour));  // the first entry equal to it
    drawn.push_back(colour);
  }
  return drawn;
}

void BalloonObjectCollection::changeBalloonColor() {
  auto master = Model::MasterData::Current();
  if (!master) throw puddle::InvalidOperationException("game 10's master data is not loaded");
  const std::vector<SlimeColor> colours = DrawColors(master->slimeColors, balloonObjects.size());
  // Colours go by slot, so an empty slot still uses one up and the index stays within the drawn
  // list.
  for (size_t i = 0; i < balloonObjects.size(); ++i)
    if (balloonObjects[i]) balloonObjects[i]->SetColor(colours[i]);
}

void BalloonObjectCollection::Wait() {
  for (const auto& balloon : balloonObjects)
    if (balloon) balloon->Wait();
}

puddle::Observable<puddle::Unit> BalloonObjectCollection::OnClickAsObservable() const {
  // Covers the balloons present at the call; one added afterwards is not heard.
  std::vector<puddle::Observable<puddle::Unit>> streams;
  for (const auto& balloon : balloonObjects)
    if (balloon) streams.push_back(balloon->OnClickAsObservable());
  return puddle::Observable<puddle::Unit>::MergeAll(std::move(streams));
}

puddle::Observable<SlimeColor> BalloonObjectCollection::OnBreakAnimationEndAsObservable() const {
  std::vector<puddle::Observable<SlimeColor>> streams;
  for (const auto& balloon : balloonObjects)
    if (balloon) streams.push_back(balloon->OnBreakAnimationEndAsObservable());
  return puddle::Observable<SlimeColor>::MergeAll(std::move(streams));
}

bool BalloonObjectCollection::isBreakAllBalloon() const {
  // An empty slot counts as popped, so it cannot hold back the end of a round.
  return std::all_of(balloonObjects.begin(), balloonObjects.end(),
                     [](const puddle::Ref<BalloonObject>& b) { return !b || b->isBreaked(); });
}

}  // namespace Quibblo::Game10::View::Game
