/*
 * Checks that a mark set through ShownStateService lives in the current PersistentData and reaches
 * the file only through a save. Restart imitates a new process by dropping the store and
 * initializing another, so an unsaved mark is lost and a saved one comes back.
 */
#include "trellin/UI/Internal/SkipButton/ShownStates.hpp"

#include "tests/trellin/TrellinTestSupport.hpp"
#include "trellin/UI/TrellinUiTypes.hpp"

namespace Quibblo::Trellin::UI::Internal::SkipButton {
namespace {

class ShownStateServiceTest : public trellin_test::FrameworkTest {
 protected:
  ShownStateServiceTest() {
    RegisterTrellinUiTypes();
    PersistentData::InitializeInstance();
  }
  // A new run: the store is read again from its file.
  void Restart() {
    // Dropping the current store discards the marks that were held only in memory.
    PersistentData::SetCurrent(nullptr);
    PersistentData::InitializeInstance();
  }
};

TEST_F(ShownStateServiceTest, AMarkedKeyIsShownAndSurvivesARestartOnlyAfterASave) {
  ShownStateService service;
  EXPECT_FALSE(service.HasShown("intro"));
  service.MarkAsShown("intro");
  EXPECT_TRUE(service.HasShown("intro"));
  EXPECT_FALSE(service.HasShown("outro"));
  EXPECT_TRUE(PersistentData::Current()->Has<ShownStates>());

  Restart();  // no save in between
  EXPECT_FALSE(ShownStateService().HasShown("intro"));

  ShownStateService again;
  again.MarkAsShown("intro");
  auto save = PersistentData::Current()->SaveAsync();
  RunUntilDone(save);
  // The file names the record by this exact type string, so the test pins the text itself and not
  // just the round trip.
  EXPECT_NE(
      trellin_test::ReadText(DataFile())
          .find(
              R"("typeName":"Quibblo.Trellin.UI.Internal.SkipButton.ShownStates, Quibblo.Trellin, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null")"),
      std::string::npos)
      << trellin_test::ReadText(DataFile());
  Restart();
  ShownStateService afterRestart;
  EXPECT_TRUE(afterRestart.HasShown("intro"));
  EXPECT_FALSE(afterRestart.HasShown("outro"));
}

}  // namespace
}  // namespace Quibblo::Trellin::UI::Internal::SkipButton
