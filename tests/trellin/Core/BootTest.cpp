// The boot path over the framework's content: preloaded containers, "Launcher", then "Title".
#include <gtest/gtest.h>

#include "../TrellinTestSupport.hpp"
#include "trellin/Core/Launcher.hpp"
#include "trellin/Setting/MasterDataContainer.hpp"
#include "trellin/Setting/SettingContainer.hpp"
#include "trellin/Setting/UriSetting.hpp"

namespace trellin_test {
namespace {

using namespace Quibblo::Trellin;

class BootTest : public FrameworkTest {};

TEST_F(BootTest, LauncherOpensTitleAfterComposingTheStoreAndRegistry) {
  // The framework's own boot content; the title and the games' master data are stand-ins, since
  // their real documents need the types of the shell and the games.
  const fs::path trellinContent = fs::path(SLIME_CONTENT_SOURCE_DIR) / "trellin";
  for (const char* file : {"Launcher.scene.json", "SettingContainer.asset.json", "UriSetting.asset.json"}) {
    catalog.AddFile(trellinContent / file);
  }
  AddContent("MasterDataContainer.asset.json",
             R"({"class": "Quibblo.Trellin.MasterDataContainer", "fields": {"masterDataList": []}})");
  AddScene("Title");
  catalog.LoadAssetObject("SettingContainer");
  catalog.LoadAssetObject("MasterDataContainer");
  ASSERT_TRUE(SettingContainer::Current());
  ASSERT_TRUE(MasterDataContainer::Current());
  EXPECT_TRUE(SettingContainer::Current()->Find<UriSetting>());

  EventPreventer::Prevent();
  catalog.LoadScene(Launcher::SceneName, puddle::LoadSceneMode::Single);
  ASSERT_NE(engine.FindObjectOfType<Launcher>(), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Launcher>()->InitialSceneName(), "Title");
  for (int i = 0; i < 10 && !engine.FindScene("Title"); ++i) engine.Step(1.0f / 60.0f);

  ASSERT_NE(engine.FindScene("Title"), nullptr);
  EXPECT_EQ(engine.FindScene("Launcher"), nullptr);  // replaced in single mode
  ASSERT_NE(PersistentData::Current(), nullptr);
  EXPECT_TRUE(PersistentData::Current()->IsLoaded());
  ASSERT_NE(ServiceContainer::Current(), nullptr);
  EXPECT_EQ(ServiceContainer::Current()->Count(), 0u);
  EXPECT_EQ(EventPreventer::PreventRequestCount().Value(), 0);
}

TEST_F(BootTest, LauncherWithoutASetNameUsesTitle) {
  Launcher launcher;
  EXPECT_EQ(launcher.InitialSceneName(), "Title");
}

}  // namespace
}  // namespace trellin_test
