/*
 * Checks that confirming the tutorial reaches the disk in its exact form and survives a restart.
 * The store and the service container are process-wide, so a start is simulated by composing both
 * anew on the world's data folder: the store first, then the container built on it. Frames must be
 * stepped for the store to come up and for a save to land.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "games/top/TopTypes.hpp"
#include "games/top/model/Tutorial.hpp"
#include "games/top/model/TutorialService.hpp"
#include "tests/games/top/ShellTestWorld.hpp"
#include "trellin/Core/PersistentData.hpp"
#include "trellin/Core/ServiceContainer.hpp"

using Quibblo::Top::Model::Tutorial;
using Quibblo::Top::Model::TutorialService;
using Quibblo::Top::testing::ShellTestWorld;
using Quibblo::Trellin::PersistentData;
using Quibblo::Trellin::ServiceContainer;

namespace {

// A missing file reads as an empty string, so it fails the comparison instead of throwing.
std::string ReadStoreFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The composition step as a scene load performs it.
void Compose(ShellTestWorld& world) {
  PersistentData::InitializeInstanceAsync().Forget();
  world.Engine().StepFrames(2);
  ASSERT_TRUE(PersistentData::Current());
  ServiceContainer::InitializeInstance(PersistentData::Current());
}

}  // namespace

TEST(TutorialService, FirstConfirmationWritesExactlyTheRecordAndASecondRunReadsIt) {
  ShellTestWorld world;
  Quibblo::Top::RegisterTopTypes();
  const auto file = world.Folder() / "data" / "persistentdata.json";
  Compose(world);
  auto& service = ServiceContainer::Current()->Resolve<TutorialService>();
  EXPECT_FALSE(service.GetIsTutorial()) << "a fresh store reads as not confirmed";
  EXPECT_FALSE(PersistentData::Current()->Has<Tutorial>()) << "reading creates nothing";
  service.SaveTutorial();
  EXPECT_TRUE(service.GetIsTutorial());
  world.Engine().StepFrames(3);
  // Compared as text, so key order and spacing count too; the record is itself JSON held in a
  // string, hence the escaped quotes.
  EXPECT_EQ(
      ReadStoreFile(file),
      R"({"persistentDataValues":[{"typeName":"Quibblo.Top.Model.Tutorial, Quibblo.Top, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null","jsonString":"{\"isTutorial\":true}"}]})");

  // A second start: a new store on the same folder.
  PersistentData::SetCurrent(nullptr);
  // With both dropped, the value read below can come only from the file.
  ServiceContainer::SetCurrent(nullptr);
  Compose(world);
  EXPECT_TRUE(ServiceContainer::Current()->Resolve<TutorialService>().GetIsTutorial());
}
