/*
 * Drives the scene manager inside a small test world and checks what it does to the shown scene,
 * its kind, the header menu, the music and the play timer that ends in a curtain. Most tests build
 * a ShellTestWorld, call Start, then act on the manager and step engine frames, because a
 * requested load finishes only in later frames. Expectations directly after a call check what
 * changes at once, and those after StepFrames check what the load or the timer brought. Random
 * draws are either repeated from a fixed seed or judged over many tries.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "games/top/SceneManager.hpp"
#include "games/top/ShellFramework.hpp"
#include "tests/games/top/ShellTestWorld.hpp"

using Quibblo::Top::SceneManager;
using Quibblo::Top::testing::ShellTestWorld;
namespace ShellFramework = Quibblo::Top::ShellFramework;

namespace {

// Starts the manager as the application does: before any scene, then a first scene.
SceneManager& Start(ShellTestWorld& world, const std::string& firstScene = "Top") {
  // Must come before Instance() is dereferenced below.
  SceneManager::Initialize();
  world.Catalog().LoadScene(firstScene, puddle::LoadSceneMode::Single);
  // Music and menu load in the background (decoded on worker threads): a few frames.
  SceneManager& manager = *SceneManager::Instance();
  // The music load ends by starting the music of the shown screen.
  for (int i = 0; i < 60 && !(ShellFramework::CurrentBGMClip() && manager.MenuCanvas); ++i) world.Engine().StepFrames(1);
  // The loop above ends as soon as both the music clip and the menu exist, and gives up without a
  // report after 60 frames. Tests that look into the menu or the clips therefore assert them first
  // where a null would hurt.
  world.Engine().StepFrames(1);
  // The manager sits in the persistent scene of the world's engine, so the reference is good only
  // while that world lives.
  return manager;
}

}  // namespace

TEST(SceneManager, InitializeCreatesOneSurvivingInstanceWithTheSceneLists) {
  ShellTestWorld world;
  // Switched on first, so that the false expected below can only come from Initialize.
  puddle::Debug::SetLogEnabled(true);
  SceneManager::Initialize();
  auto first = SceneManager::Instance();
  ASSERT_TRUE(first);
  EXPECT_FALSE(puddle::Debug::LogEnabled());
  // The persistent scene is not replaced by a Single load, which is what lets the manager outlive
  // every screen.
  EXPECT_EQ(first->Owner().GetScene(), &world.Engine().PersistentScene());
  EXPECT_EQ(first->Owner().Name(), "SceneManager");
  // A second call has to keep the instance that exists, not make another.
  SceneManager::Initialize();
  EXPECT_EQ(SceneManager::Instance(), first);

  std::vector<std::string> games;
  // Numbers are padded to two digits: 9 gives Game09 and 10 gives Game10.
  for (int i = 1; i <= 18; ++i) games.push_back((i < 10 ? "Game0" : "Game") + std::to_string(i));
  EXPECT_EQ(first->GameSceneList, games);
  EXPECT_EQ(first->TopSceneList, std::vector<std::string>{"Top"});
  EXPECT_EQ(first->SettingSceneList, (std::vector<std::string>{"TopSettings", "FAQ", "License", "PrivacyPolicy", "Terms",
                                                               "TimerSettings", "Tokushohou", "TopParent", "TopSound"}));
  EXPECT_EQ(first->sceneType, SceneManager::SceneType::Top);
}

TEST(SceneManager, GameMusicIsDrawnOnceAndTheTitleMusicPlays) {
  std::set<std::string> seen;
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u}) {
    ShellTestWorld world;
    // The seed is set twice: here to work out the draw, and again below so that the manager draws
    // the same number. A draw of 49 expects BGM_Game, one of 50 expects BGM_Game2. The match
    // relies on the manager's draw being the first use of the generator after seeding, so another
    // draw placed earlier in the start-up breaks this test.
    puddle::Random::InitState(seed);
    const bool expectFirst = puddle::Random::Range(0, 100) < 50;
    puddle::Random::InitState(seed);
    SceneManager& manager = Start(world);
    ASSERT_TRUE(manager.BGMTop);
    ASSERT_TRUE(manager.BGMGame);
    EXPECT_EQ(manager.BGMTop->Address(), "BGM_Top");
    EXPECT_EQ(manager.BGMGame->Address(), expectFirst ? "BGM_Game" : "BGM_Game2") << "seed " << seed;
    EXPECT_EQ(ShellFramework::CurrentBGMClip(), manager.BGMTop);
    seen.insert(manager.BGMGame->Address());
  }
  // Shows that the twelve seeds fell on both sides of the 50 mark, so both outcomes were really
  // compared above.
  EXPECT_EQ(seen.size(), 2u);
}

TEST(SceneManager, HeaderMenuIsShownOnlyWhileAGameIsShown) {
  ShellTestWorld world;
  SceneManager& manager = Start(world);
  ASSERT_TRUE(manager.MenuCanvas);
  // Lives beside the manager in the persistent scene, so one menu object serves all games.
  EXPECT_EQ(manager.MenuCanvas->GetScene(), &world.Engine().PersistentScene());
  EXPECT_FALSE(manager.MenuCanvas->ActiveSelf());

  manager.LoadScene("Game01");
  EXPECT_FALSE(manager.MenuCanvas->ActiveSelf()) << "shown only after the load";
  world.Engine().StepFrames(3);
  EXPECT_EQ(world.ActiveScene(), "Game01");
  // The menu and the game music are both switched by the time the load is through, not at the
  // call.
  EXPECT_TRUE(manager.MenuCanvas->ActiveSelf());
  EXPECT_EQ(ShellFramework::CurrentBGMClip(), manager.BGMGame);

  // Between two games it stays visible during the load.
  manager.LoadScene("Game02");
  EXPECT_TRUE(manager.MenuCanvas->ActiveSelf());
  world.Engine().StepFrames(3);
  EXPECT_TRUE(manager.MenuCanvas->ActiveSelf());

  // Towards a settings page it is hidden before the load, and the game music goes on.
  manager.LoadScene("TopSettings", "Top");
  EXPECT_FALSE(manager.MenuCanvas->ActiveSelf());
  // The kind changes within the call, before any frame has run, and the second argument is kept as
  // the previous scene's name.
  EXPECT_EQ(manager.sceneType, SceneManager::SceneType::Settings);
  EXPECT_EQ(manager.GetPrevSceneName(), "Top");
  world.Engine().StepFrames(3);
  EXPECT_EQ(world.ActiveScene(), "TopSettings");
  EXPECT_FALSE(manager.MenuCanvas->ActiveSelf());
  EXPECT_EQ(ShellFramework::CurrentBGMClip(), manager.BGMGame);

  // Settings pages leave the music alone, so it is this load of the title that brings BGMTop back.
  manager.LoadScene("Top");
  world.Engine().StepFrames(3);
  EXPECT_EQ(ShellFramework::CurrentBGMClip(), manager.BGMTop);
  EXPECT_TRUE(manager.MenuCanvas) << "the menu survives every load";
}

TEST(SceneManager, ChangeCurrentSceneTypeFollowsTheLists) {
  ShellTestWorld world;
  SceneManager& manager = Start(world);
  struct Case {
    const char* scene;
    SceneManager::SceneType expected;
  };
  // Each case starts from Top; a name in no list leaves the kind as it was.
  const Case cases[] = {{"Game07", SceneManager::SceneType::Game},       {"Game18", SceneManager::SceneType::Game},
                        {"Top", SceneManager::SceneType::Top},           {"TopParent", SceneManager::SceneType::Settings},
                        {"TopSound", SceneManager::SceneType::Settings}, {"FAQ", SceneManager::SceneType::Settings},
                        {"Title", SceneManager::SceneType::Top},         {"Launcher", SceneManager::SceneType::Top},
                        {"game01", SceneManager::SceneType::Top}};
  // Only the classification is called and nothing is loaded, so names such as Launcher need no
  // scene in this world.
  for (const auto& c : cases) {
    manager.sceneType = SceneManager::SceneType::Top;
    // Names are compared with their case: game01 is not Game01, so it matches no list and the kind
    // stays Top.
    manager.ChangeCurrentSceneType(c.scene);
    EXPECT_EQ(manager.sceneType, c.expected) << c.scene;
  }
}

TEST(SceneManager, CurrentGameSceneNameTellsOnlyChanges) {
  ShellTestWorld world;
  SceneManager& manager = Start(world);
  std::vector<std::string> heard;
  // A new subscriber is told the current value at once, which explains the empty string at the
  // head of the expected list.
  auto subscription = manager.CurrentGameSceneName().Subscribe([&](const std::string& s) { heard.push_back(s); });
  manager.LoadScene("Game01");
  world.Engine().StepFrames(3);
  manager.LoadScene("Game01");
  world.Engine().StepFrames(3);
  manager.LoadScene("TopSettings");
  world.Engine().StepFrames(3);
  manager.LoadScene("Game02");
  world.Engine().StepFrames(3);
  // The callback writes to a local vector that is destroyed before the world, so it is detached
  // while both still exist.
  subscription.Dispose();
  // Four loads give two entries: the second Game01 is no change, and TopSettings is not a game, so
  // the value stays Game01 until Game02 replaces it.
  EXPECT_EQ(heard, (std::vector<std::string>{"", "Game01", "Game02"}));
}

TEST(SceneManager, RandomGamesCoverAllEighteenAndMayRepeat) {
  std::vector<std::string> all;
  for (int i = 1; i <= 18; ++i) all.push_back((i < 10 ? "Game0" : "Game") + std::to_string(i));
  // Every game gets a scene here, so that no random pick can end as a failed load.
  ShellTestWorld world(all);
  SceneManager& manager = Start(world);
  std::map<std::string, int> counts;
  int repeats = 0;
  std::string previous;
  for (int i = 0; i < 360; ++i) {
    manager.LoadRandomGameScene();
    EXPECT_EQ(manager.sceneType, SceneManager::SceneType::Game);
    world.Engine().StepFrames(2);
    std::string shown = world.ActiveScene();
    ++counts[shown];
    if (shown == previous) ++repeats;
    previous = shown;
  }
  EXPECT_EQ(counts.size(), 18u);
  for (const auto& [name, count] : counts) {
    EXPECT_GT(count, 5) << name;  // 20 expected; far from uniform would show here
  }
  // Uniform picks among 18 games repeat the previous one about 359 / 18, or 20, times. None at all
  // would mean that the picker leaves out the game being shown.
  EXPECT_GT(repeats, 0);
}

TEST(SceneManager, AMissingGameIsAFailedLoadAndTheShownScreenComesBack) {
  ShellTestWorld world({"Game01"});
  std::vector<std::string> errors;
  // Installed before Start, so errors from the start-up are gathered too. Since the first error
  // must name Game05, an unrelated earlier one also fails the test.
  puddle::Log::SetSink([&](puddle::LogLevel level, std::string_view line) {
    if (level == puddle::LogLevel::Error) errors.emplace_back(line);
  });
  SceneManager& manager = Start(world);
  // Kept only to compare identities later; it is not dereferenced after the reload.
  auto titleBefore = world.Engine().ActiveScene();
  manager.LoadScene("Game05");
  // Covers the failed load and the fresh load of the title that follows it.
  world.Engine().StepFrames(4);
  // The sink writes to the local vector, so it is removed before an ASSERT can leave the test
  // early.
  puddle::Log::ResetSink();
  EXPECT_EQ(manager.FailedLoadCount(), 1);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("Game05"), std::string::npos);
  EXPECT_EQ(world.ActiveScene(), "Top");
  EXPECT_NE(world.Engine().ActiveScene(), titleBefore) << "the title is opened afresh";
  // LoadScene had already moved the kind to Game, so the recovery has to take back the kind, the
  // menu and the music together.
  EXPECT_EQ(manager.sceneType, SceneManager::SceneType::Top);
  EXPECT_FALSE(manager.MenuCanvas->ActiveSelf());
  EXPECT_EQ(ShellFramework::CurrentBGMClip(), manager.BGMTop);

  // Still usable.
  manager.LoadScene("Game01");
  world.Engine().StepFrames(3);
  EXPECT_EQ(world.ActiveScene(), "Game01");
  EXPECT_TRUE(manager.MenuCanvas->ActiveSelf());
}

TEST(SceneManager, MenuStatusFollowsTheTaggedPanel) {
  ShellTestWorld world;
  SceneManager& manager = Start(world);
  manager.LoadScene("Game01");
  world.Engine().StepFrames(3);
  EXPECT_EQ(manager.menuStatus, SceneManager::MenuStatus::Close) << "the visible menu button is not the panel";
  puddle::SceneObject* panel = manager.MenuCanvas->Find("Panel");
  ASSERT_NE(panel, nullptr);
  // Switched directly instead of by a tap, so only the link from the panel's active state to the
  // status is under test.
  panel->SetActive(true);
  // The status is brought up to date as frames run, so it is read after a step.
  world.Engine().StepFrames(1);
  EXPECT_EQ(manager.GetMenuStatus(), SceneManager::MenuStatus::Open);
  panel->SetActive(false);
  world.Engine().StepFrames(1);
  EXPECT_EQ(manager.GetMenuStatus(), SceneManager::MenuStatus::Close);
}

TEST(SceneManager, TenMinuteTimerShowsTheCurtainAtTheFirstFrameReaching600Seconds) {
  ShellTestWorld world;
  SceneManager& manager = Start(world);
  manager.LoadScene("Game01");
  world.Engine().StepFrames(3);
  int callbacks = 0;
  manager.RegisterAddCurtainCallback([&] { ++callbacks; });
  manager.SetTimer(10);
  EXPECT_EQ(manager.timerStatus, SceneManager::TimerStatus::Play);

  // The frame where the float sum of the frame times first reaches 600.
  const float delta = 1.0f / 60.0f;
  // Adds up in float as the timer does, instead of dividing 600 by the frame time. Rounding piles
  // up over some 36000 additions, so the first sum to reach 600 need not be the 36000th.
  float sum = 0;
  int expectedFrames = 0;
  while (sum < 600.0f) {
    sum += delta;
    ++expectedFrames;
  }
  // Stops one frame short, to show that the curtain does not come early.
  world.Engine().StepFrames(expectedFrames - 1, delta);
  EXPECT_EQ(manager.curtainStatus, SceneManager::CurtainStatus::Close);
  EXPECT_TRUE(manager.MenuCanvas->ActiveSelf());
  world.Engine().StepFrames(1, delta);
  EXPECT_EQ(manager.curtainStatus, SceneManager::CurtainStatus::Open);
  EXPECT_FALSE(manager.MenuCanvas->ActiveSelf());
  EXPECT_EQ(callbacks, 1);
  // Firing also clears the timer, so minutes, time and status are back to the state without one.
  EXPECT_EQ(manager.GetSetTimerMinutes(), 0);
  EXPECT_EQ(manager.TimerTime, 0);
  EXPECT_EQ(manager.timerStatus, SceneManager::TimerStatus::None);
  world.Engine().StepFrames(2, delta);
  EXPECT_TRUE(world.SceneOpen("AddCurtain"));
  EXPECT_TRUE(world.SceneOpen("Game01")) << "laid over the game";
  // Ten more seconds must not call the callback again.
  world.Engine().StepFrames(600, delta);
  EXPECT_EQ(callbacks, 1);
}

TEST(SceneManager, PausedTimerStandsStillAndResumesWhereItStood) {
  ShellTestWorld world;
  SceneManager& manager = Start(world);
  manager.SetTimer(10);
  world.Engine().StepFrames(60);
  const float stood = manager.TimerTime;
  EXPECT_NEAR(stood, 1.0f, 1e-3f);
  // The second call must not act as a toggle and set the timer running again.
  manager.PoseTimer();
  manager.PoseTimer();
  EXPECT_EQ(manager.timerStatus, SceneManager::TimerStatus::Pose);
  world.Engine().StepFrames(600);
  // Compared exactly, because a paused timer adds nothing, not even a rounding error.
  EXPECT_EQ(manager.TimerTime, stood);
  manager.ResumeTimer();
  world.Engine().StepFrames(60);
  // 60 frames before and 60 after the pause make two seconds; the 600 paused frames do not count.
  EXPECT_NEAR(manager.TimerTime, 2.0f, 1e-3f);
}

TEST(SceneManager, TimerOperationsTable) {
  ShellTestWorld world;
  SceneManager& manager = Start(world);
  using TS = SceneManager::TimerStatus;
  // ResumeTimer with no timer and PoseTimer while none runs change nothing.
  manager.ResumeTimer();
  EXPECT_EQ(manager.timerStatus, TS::None);
  manager.PoseTimer();
  EXPECT_EQ(manager.timerStatus, TS::None);

  // Setting the same minutes again restarts the count.
  manager.SetTimer(20);
  world.Engine().StepFrames(120);
  // 120 frames are two seconds; the margin allows for float rounding.
  EXPECT_GT(manager.TimerTime, 1.9f);
  manager.SetTimer(20);
  EXPECT_EQ(manager.TimerTime, 0);
  EXPECT_EQ(manager.GetSetTimerMinutes(), 20);

  // Off from a paused timer.
  manager.PoseTimer();
  manager.SetTimer(0);
  EXPECT_EQ(manager.timerStatus, TS::None);
  EXPECT_EQ(manager.GetSetTimerMinutes(), 0);
  world.Engine().StepFrames(60);
  EXPECT_EQ(manager.TimerTime, 0);
}

TEST(SceneManager, GetRandBoolIsTheRatePercent) {
  ShellTestWorld world;
  int trues = 0;
  for (int i = 0; i < 4000; ++i) trues += SceneManager::GetRandBool(25) ? 1 : 0;
  // With 4000 draws at 25 percent the standard deviation is about 0.007, so a tolerance of 0.03 is
  // more than four deviations wide.
  EXPECT_NEAR(trues / 4000.0, 0.25, 0.03);
  // The ends of the range are certain, not merely likely. Many tries are needed, since a
  // comparison off by one would slip only about once in a hundred draws.
  for (int i = 0; i < 100; ++i) {
    EXPECT_FALSE(SceneManager::GetRandBool(0));
    EXPECT_TRUE(SceneManager::GetRandBool(100));
  }
}
