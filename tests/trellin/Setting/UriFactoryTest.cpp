/*
 * Checks how the banner address is put together from a host, a bucket that depends on the build
 * kind, and a path taken from the URI setting. The setting is reached through the settings
 * container, so a test has to load that container before it asks for an address. The tests cover a
 * setting file from the source tree, a partly filled one, and a setting that is unloaded and
 * loaded again.
 */
#include "trellin/Utility/UriFactory.hpp"

#include <gtest/gtest.h>

#include "../TrellinTestSupport.hpp"
#include "trellin/Setting/SettingContainer.hpp"
#include "trellin/Setting/UriSetting.hpp"

namespace trellin_test {
namespace {

using namespace Quibblo::Trellin;

class UriFactoryTest : public FrameworkTest {
 protected:
  // Takes the setting's fields as a JSON object. Only the container is loaded by name; the setting
  // comes in because the container lists it.
  void LoadSettings(const std::string& uriSettingFields) {
    AddContent("Uri.asset.json", R"({"class": "Quibblo.Trellin.UriSetting", "fields": )" + uriSettingFields + "}");
    AddContent("Settings.asset.json", R"({"class": "Quibblo.Trellin.SettingContainer", "fields": {"settings": ["Uri"]}})");
    catalog.LoadAssetObject("Settings");
  }
};

TEST_F(UriFactoryTest, TheBannerAddressFollowsTheBuildKind) {
  // Reads the setting from the project's content folder and not from a scratch copy, so the values
  // in that file are under test too.
  catalog.AddFile(fs::path(SLIME_CONTENT_SOURCE_DIR) / "trellin" / "UriSetting.asset.json");
  AddContent("Settings.asset.json", R"({"class": "Quibblo.Trellin.SettingContainer", "fields": {"settings": ["UriSetting"]}})");
  catalog.LoadAssetObject("Settings");
  engine.SetDevelopmentBuild(false);
  EXPECT_EQ(UriFactory::CreateAdvertiseBannerUri(), "https://content.example.invalid/slime-parade-contents/Data/ad/banner.json");
  // The build kind is read on each call: the bucket changes to the one ending in -dev without
  // reloading anything.
  engine.SetDevelopmentBuild(true);
  EXPECT_EQ(UriFactory::CreateAdvertiseBannerUri(),
            "https://content.example.invalid/slime-parade-contents-dev/Data/ad/banner.json");
}

TEST_F(UriFactoryTest, PathsAndBucketsComeFromTheAssetAndItsKeysAreFixed) {
  // Only the banner path is given; the table gains its missing key, an empty bucket drops out.
  LoadSettings(R"({"host": "cdn.example.invalid",
                   "bucketNames": {"keyValuePairs": [{"key": 0, "value": {"keyValuePairs": [{"key": true, "value": "dev"}]}}]},
                   "pathFormats": {"keyValuePairs": [{"key": "AdvertiseBanner", "value": "ads/list.json"}]}})");
  auto setting = UriFactory::GetUriSetting();
  ASSERT_TRUE(setting);
  // One path was given and the key for the content catalog was added with an empty value, which
  // makes 2.
  EXPECT_EQ(setting->PathFormats().Count(), 2);
  EXPECT_EQ(setting->PathFormats()[UriSetting::UriType::ContentCatalog], "");
  // The asset gives a bucket for true only; the key false is filled in and comes first.
  EXPECT_EQ(setting->BucketNames()[UriSetting::BucketType::DownloadContents].Keys(), (std::vector<bool>{false, true}));
  engine.SetDevelopmentBuild(false);
  // With an empty bucket the path follows the host after a single slash; the development build
  // puts "dev" between them.
  EXPECT_EQ(UriFactory::CreateAdvertiseBannerUri(), "https://cdn.example.invalid/ads/list.json");
  engine.SetDevelopmentBuild(true);
  EXPECT_EQ(UriFactory::CreateAdvertiseBannerUri(), "https://cdn.example.invalid/dev/ads/list.json");
}

TEST_F(UriFactoryTest, AnUnloadedSettingIsLookedUpAgainAndAMissingOneFails) {
  // With no fields given the setting keeps its defaults, which the address at the end of the test
  // shows.
  LoadSettings("{}");
  auto first = UriFactory::GetUriSetting();
  ASSERT_TRUE(first);
  catalog.Release("Uri");
  catalog.Release("Settings");
  EXPECT_FALSE(first);
  // The lookup itself answers with an empty reference; building an address without a setting
  // throws.
  EXPECT_FALSE(UriFactory::GetUriSetting());
  EXPECT_THROW(UriFactory::CreateAdvertiseBannerUri(), puddle::InvalidOperationException);
  // The empty answer is not remembered, so the next lookup after loading finds the setting again.
  catalog.LoadAssetObject("Settings");
  ASSERT_TRUE(UriFactory::GetUriSetting());
  EXPECT_EQ(UriFactory::CreateAdvertiseBannerUri(), "https://content.example.invalid/slime-parade-contents/Data/ad/banner.json");
}

}  // namespace
}  // namespace trellin_test
