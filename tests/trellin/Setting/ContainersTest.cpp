/*
 * Checks the two asset containers, one for settings and one for master data per game, and how
 * their entries become the current object of their class. The fixture registers the asset classes
 * and writes small JSON assets that name them. A test then loads a container by its address, which
 * brings in the entries it refers to, and queries it by type, predicate or game number. Releasing
 * the settings container takes its current objects away again.
 */
#include <gtest/gtest.h>

#include "../TrellinTestSupport.hpp"
#include "trellin/Setting/MasterDataBase.hpp"
#include "trellin/Setting/SettingContainer.hpp"

namespace trellin_test {
namespace {

using namespace Quibblo::Trellin;

class ColorSetting : public SettingBase {
 public:
  std::string name;
  // Ties the JSON field to the member, so the "name" in the asset file ends up here.
  static void Bind(puddle::Binder<ColorSetting>& b) { b.Field("name", &ColorSetting::name); }
};
class OnceSetting : public SingletonSettingBase<OnceSetting> {};

// Games with fields of their own; game 5 has none and uses the shared class.
class Game03Data : public MasterDataBase<Game03Data> {};
class Game04Data : public MasterDataBase<Game04Data> {
 public:
  float speed = 0;
  static void Bind(puddle::Binder<Game04Data>& b) {
    // Binds the shared fields, such as gameId, before the one this class adds; without it only
    // speed would be bound.
    BindBase(b);
    b.Field("speed", &Game04Data::speed);
  }
};

class ContainersTest : public FrameworkTest {
 protected:
  ContainersTest() {
    // The assets below give their class by these strings, so the types have to be known before a
    // test loads one.
    auto& r = puddle::TypeRegistry::Instance();
    r.RegisterAsset<ColorSetting>("TrellinTests.ColorSetting");
    r.RegisterAsset<OnceSetting>("TrellinTests.OnceSetting");
    r.RegisterAsset<Game03Data>("TrellinTests.Game03Data");
    r.RegisterAsset<Game04Data>("TrellinTests.Game04Data");
    AddContent("Red.asset.json", R"({"class": "TrellinTests.ColorSetting", "fields": {"name": "red"}})");
    AddContent("Blue.asset.json", R"({"class": "TrellinTests.ColorSetting", "fields": {"name": "blue"}})");
    AddContent("Once.asset.json", R"({"class": "TrellinTests.OnceSetting"})");
    // Entries are given by address, which is the file name without its .asset.json ending. Their
    // order here is the order in which searches go through them.
    AddContent("Settings.asset.json",
               R"({"class": "Quibblo.Trellin.SettingContainer", "fields": {"settings": ["Once", "Red", "Blue"]}})");
    // These three are in the catalog for each test, but the container asset is added by the tests
    // that need it.
    AddContent("Game03.asset.json", R"({"class": "TrellinTests.Game03Data", "fields": {"gameId": 3}})");
    AddContent("Game04.asset.json", R"({"class": "TrellinTests.Game04Data", "fields": {"gameId": 4, "speed": 2.5}})");
    AddContent("Game05.asset.json", R"({"class": "Quibblo.Trellin.MasterData", "fields": {"gameId": 5}})");
  }
};

TEST_F(ContainersTest, SettingsAreFoundByTypeInListOrder) {
  EXPECT_FALSE(SettingContainer::Current());
  catalog.LoadAssetObject("Settings");
  auto container = SettingContainer::Current();
  ASSERT_TRUE(container);
  // Red is listed before Blue, so a search without a predicate gives "red".
  EXPECT_EQ(container->Find<ColorSetting>()->name, "red");
  EXPECT_EQ(container->Find<ColorSetting>([](const ColorSetting& s) { return s.name == "blue"; })->name, "blue");
  EXPECT_EQ(container->FindAll<ColorSetting>().size(), 2u);
  // The base class matches all three entries, the singleton setting included.
  EXPECT_EQ(container->FindAll<SettingBase>().size(), 3u);
  EXPECT_FALSE(container->Find<ColorSetting>([](const ColorSetting& s) { return s.name == "green"; }));
}

TEST_F(ContainersTest, DisablingTheSettingsContainerClearsSingletonSettings) {
  catalog.LoadAssetObject("Settings");
  auto once = SettingContainer::Current()->Find<OnceSetting>();
  once->MarkAsCurrent();
  EXPECT_EQ(OnceSetting::Current(), once);
  // Only the container's address is released, yet the singleton setting stops being current as
  // well.
  catalog.Release("Settings");
  EXPECT_FALSE(OnceSetting::Current());
  EXPECT_FALSE(SettingContainer::Current());  // an unloaded container reads as empty
}

TEST_F(ContainersTest, MasterDataBecomesCurrentByGameNumberAndClass) {
  // An entry of class Game04Data that claims game 3, so a lookup has to check both the number and
  // the class.
  AddContent("Game04Wrong.asset.json", R"({"class": "TrellinTests.Game04Data", "fields": {"gameId": 3}})");
  AddContent(
      "MasterData.asset.json",
      R"({"class": "Quibblo.Trellin.MasterDataContainer", "fields": {"masterDataList": ["Game03", "Game04Wrong", "Game04"]}})");
  catalog.LoadAssetObject("MasterData");
  auto container = MasterDataContainer::Current();
  ASSERT_TRUE(container);
  // The entries were enabled while the container was read, before it became current.
  ASSERT_TRUE(Game03Data::Current());
  EXPECT_EQ(Game03Data::Current()->Address(), "Game03");
  EXPECT_FALSE(container->Get<Game04Data>(3));  // the first entry of game 3 is of another class
  EXPECT_EQ(container->Get<Game04Data>(4)->Address(), "Game04");
  // Game04Wrong comes earlier in the list and has the same class, but the entry numbered 4 is the
  // one that becomes current.
  EXPECT_EQ(Game04Data::Current()->Address(), "Game04");
  EXPECT_EQ(Game04Data::Current()->speed, 2.5f);
  // A game number without an entry gives an empty reference and no error.
  EXPECT_FALSE(container->Get<Game03Data>(12));
}

// No shared file lists the games: every master data asset of the catalog is an entry, after the
// ones the container's asset names, whatever its class.
TEST_F(ContainersTest, TheContainerFindsEveryMasterDataAssetOfTheCatalog) {
  AddContent("MasterData.asset.json",
             R"({"class": "Quibblo.Trellin.MasterDataContainer", "fields": {"masterDataList": ["Game04"]}})");
  catalog.LoadAssetObject("MasterData");
  auto container = MasterDataContainer::Current();
  ASSERT_TRUE(container);
  std::vector<std::string> entries;
  for (const auto& m : container->MasterDataList()) entries.push_back(m->Address());
  // Game04 leads because the container's asset names it. Game03 and Game05 are added from the
  // catalog, and Game04 is not listed a second time.
  EXPECT_EQ(entries, (std::vector<std::string>{"Game04", "Game03", "Game05"}));
  ASSERT_TRUE(Game03Data::Current());
  EXPECT_EQ(Game03Data::Current()->Address(), "Game03");
  ASSERT_TRUE(Game04Data::Current());
  EXPECT_EQ(Game04Data::Current()->Address(), "Game04");
  // The empty argument list names the shared class, which is how data without a class of its own
  // is fetched.
  ASSERT_TRUE(container->Get<MasterDataBase<>>(5));
  EXPECT_EQ(container->Get<MasterDataBase<>>(5)->GameId(), 5);
  EXPECT_FALSE(container->Get<Game03Data>(5));  // game 5's data is the shared class
}

}  // namespace
}  // namespace trellin_test
