/*
 * Runs an AdvertiseRepository against a local HTTP server that serves a banner document, pictures,
 * a sound and several broken documents. The fixture registers the routes, a test opens a
 * repository on one path, and the engine is stepped until the load task ends; lookups and media
 * downloads then go through the banners it holds. Request counts on the server show whether
 * something was fetched again or came from an earlier task. Failures travel as exceptions stored
 * in tasks, which a helper takes out for checking. The date parser is tested on its own, with no
 * engine or server.
 */
#include "trellin/UI/Internal/Advertise/AdvertiseRepository.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/AudioErrors.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Bitmap.hpp"
#include "tests/engine/net/LocalHttpServer.hpp"
#include "tests/engine/net/StepUntil.hpp"
#include "trellin/Core/TrellinException.hpp"

namespace Quibblo::Trellin::UI::Internal::Advertise {
namespace {

using puddle::testing::LocalHttpServer;
using puddle::testing::StepUntilDone;

// A file that can't be opened gives an empty string, not an error, so a wrong fixture path shows
// up later as a medium that fails to decode.
std::string ReadFixture(const std::string& relative) {
  std::ifstream in(std::string(SLIME_TEST_FIXTURES_DIR) + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Holds the whole expected text, because the tests compare it for equality and not by a part.
std::string NotFoundMessage(const std::string& placeCode) {
  return "PlaceCode: \"" + placeCode +
         "\" に該当するバナー情報が見付かりませんでした。\n"
         "値が設定されているか？Typo していないか？サーバにデータが登録されているか？などをご確認ください。";
}

class AdvertiseRepositoryTest : public ::testing::Test {
 protected:
  // The routes must stand before a test calls Open, since the repository requests its document
  // from them. Both pictures serve the same bytes under two paths, so their downloads can be
  // counted apart. not-a-picture.png sends HTML under an image content type, so its failure comes
  // from decoding and not from the request.
  AdvertiseRepositoryTest() {
    engine.CreateScene("T");
    server.Serve("/ad/banner.png", ReadFixture("banner/banner4x2.png"), "image/png");
    server.Serve("/ad/icon.png", ReadFixture("banner/banner4x2.png"), "image/png");
    server.Serve("/ad/jingle.mp3", ReadFixture("audio/tone440_660_stereo_44k.mp3"), "audio/mpeg");
    server.Serve("/ad/not-a-picture.png", "<html>sorry</html>", "image/png");
    server.Serve("/Data/ad/banner.json", Document(), "application/json");
  }

  // Media addresses are built from the running server, so the document can't be a constant. The
  // five banners are contrasts: 1 and 2 share a place code, 2 has an empty sound_url while 4 has
  // none, 3 points at a picture that won't decode, and 5 begins with "zoo" but is not in that
  // pavilion.
  std::string Document() const {
    auto url = [this](const char* path) { return server.Url(path); };
    puddle::Json doc = {
        {"banners",
         {{{"id", 1},
           {"name", "Zoo pavilion, first"},
           {"image_url", url("/ad/banner.png")},
           {"icon_url", url("/ad/icon.png")},
           {"sound_url", url("/ad/jingle.mp3")},
           {"enabled_at", "2025-04-01T00:00:00+09:00"},
           {"expired_at", "2025-05-01 00:00:00"},
           {"place_code", "zoo_gate"},
           {"redirect_url", "https://apps.example.invalid/zoo"},
           {"interval", 5},
           {"unknown_field", "ignored"}},
          {{"id", 2}, {"name", "Zoo, second"}, {"place_code", "zoo_gate"}, {"sound_url", ""}},
          {{"id", 3}, {"name", "Aquarium"}, {"place_code", "aqua_hall"}, {"image_url", url("/ad/not-a-picture.png")}},
          {{"id", 4}, {"name", "Zoo shop"}, {"place_code", "zoo_shop"}},
          {{"id", 5}, {"name", "Zookeeper"}, {"place_code", "zookeeper_1"}}}}};
    return doc.dump();
  }

  // Returns once the load task has ended, whether it succeeded or failed, so a caller checks
  // LoadTask itself before relying on the banners.
  std::unique_ptr<AdvertiseRepository> Open(const std::string& path,
                                            puddle::HttpOptions documentOptions = AdvertiseRepository::DocumentHttpOptions()) {
    auto repository = std::make_unique<AdvertiseRepository>(server.Url(path), nullptr, puddle::HttpClient(documentOptions));
    EXPECT_TRUE(StepUntilDone(engine, repository->LoadTask()));
    return repository;
  }

  // Steps the engine until the task ends, then lets GetResult throw the stored error and captures
  // it. A task that succeeded gives a null pointer.
  template <class T>
  std::exception_ptr ErrorOf(const puddle::Task<T>& task) {
    EXPECT_TRUE(StepUntilDone(engine, task));
    try {
      task.GetResult();
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }

  // Declared before the server and therefore destroyed after it; a repository held by a test body
  // is gone before both.
  puddle::Engine engine;
  LocalHttpServer server;
};

TEST_F(AdvertiseRepositoryTest, ReadsTheDocumentOnceAndFindsBannersByPlaceCode) {
  auto repository = Open("/Data/ad/banner.json");
  ASSERT_TRUE(repository->LoadTask().IsCompletedSuccessfully());
  ASSERT_NE(repository->GetBanners(), nullptr);
  EXPECT_EQ(repository->GetBanners()->size(), 5u);
  EXPECT_EQ(server.RequestCount("/Data/ad/banner.json"), 1);

  auto first = repository->FindBannerByPlaceCode("zoo_gate");
  EXPECT_EQ(first->Id(), 1);  // the first of the two with this code
  EXPECT_EQ(first->Name(), "Zoo pavilion, first");
  EXPECT_EQ(first->Interval(), 5);
  EXPECT_TRUE(first->HasSound());
  EXPECT_EQ(first->RedirectUri().Host(), "apps.example.invalid");
  EXPECT_EQ(first->ImageUri().Port(), server.Port());
  // A time without an offset counts as UTC. The start, midnight at +09:00, is 15:00 UTC on 31
  // March, and the end is 00:00 UTC on 1 May, which makes 30 days and 9 hours.
  EXPECT_EQ(first->ExpiredAt() - first->EnabledAt(), std::chrono::hours(30 * 24 + 9));
  EXPECT_FALSE(repository->FindBannerByPlaceCode("zoo_shop")->HasSound());  // no sound_url at all
  EXPECT_FALSE((*repository->GetBanners())[1]->HasSound());                 // an empty sound_url
  EXPECT_EQ(repository->GetBanners()->FindByPlaceCode("zoo_gate"), first);

  std::vector<int> zoo;
  // Pavilion lookup ignores case and needs the whole part before the underscore: "ZOO" matches
  // zoo_gate and zoo_shop but not zookeeper_1, and "zo" on the next check matches nothing.
  for (const auto& b : repository->GetBanners()->FindAllByPavilionName("ZOO")) zoo.push_back(b->Id());
  EXPECT_EQ(zoo, (std::vector<int>{1, 2, 4}));  // not "zookeeper_1", not "aqua_hall"
  EXPECT_TRUE(repository->GetBanners()->FindAllByPavilionName("zo").empty());
  // The collection reports a missing code with the engine's own exception; the repository's lookup
  // reports it as a TrellinException with the long message.
  EXPECT_THROW(repository->GetBanners()->FindByPlaceCode("nowhere"), puddle::InvalidOperationException);
}

TEST_F(AdvertiseRepositoryTest, AnUnknownPlaceCodeFailsWithTheTwoLineMessage) {
  auto repository = Open("/Data/ad/banner.json");
  // Unlike the pavilion search, a place code must match in full and in case, so a leading part and
  // an upper-case form both fail, as does the empty string.
  for (const std::string code : {"zoo", "ZOO_GATE", ""}) {
    try {
      repository->FindBannerByPlaceCode(code);
      ADD_FAILURE() << "found a banner for " << code;
    } catch (const TrellinException& e) {
      EXPECT_EQ(std::string(e.what()), NotFoundMessage(code));
    }
  }
}

TEST_F(AdvertiseRepositoryTest, EachMediumIsDownloadedOnceAndDecoded) {
  auto repository = Open("/Data/ad/banner.json");
  auto banner = repository->FindBannerByPlaceCode("zoo_gate");

  puddle::CancellationTokenSource first;
  // Two calls overlap before any frame has run. Waiting for the second must also complete the
  // first, since both hang on one download.
  auto image = banner->LoadBannerImageTextureAsync(first.Token());
  auto again = banner->LoadBannerImageTextureAsync();  // another token, the same download
  ASSERT_TRUE(StepUntilDone(engine, again));
  ASSERT_TRUE(image.IsCompletedSuccessfully());
  puddle::Ref<puddle::Texture> texture = image.GetResult();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 4);
  EXPECT_EQ(texture->Height(), 2);
  EXPECT_EQ(again.GetResult(), texture);
  // No frames are stepped here: the finished download has to answer at once with the same texture.
  EXPECT_EQ(banner->LoadBannerImageTextureAsync().GetResult(), texture);

  auto icon = banner->LoadIconImageTextureAsync();
  auto sound = banner->LoadSoundAsync();
  ASSERT_TRUE(StepUntilDone(engine, sound));
  ASSERT_TRUE(StepUntilDone(engine, icon));
  ASSERT_TRUE(sound.GetResult());
  EXPECT_GT(sound.GetResult()->Length(), 0.1f);
  EXPECT_EQ(sound.GetResult()->Channels(), 2);
  // The two pictures have identical bytes, so different textures show that results are kept per
  // medium and not per content.
  EXPECT_NE(icon.GetResult(), texture);
  banner->LoadSoundAsync().GetResult();

  EXPECT_EQ(server.RequestCount("/ad/banner.png"), 1);
  EXPECT_EQ(server.RequestCount("/ad/icon.png"), 1);
  EXPECT_EQ(server.RequestCount("/ad/jingle.mp3"), 1);
}

TEST_F(AdvertiseRepositoryTest, AMediumThatFailsStaysFailedWithoutNewRequests) {
  auto repository = Open("/Data/ad/banner.json");
  auto aquarium = repository->FindBannerByPlaceCode("aqua_hall");
  auto error = ErrorOf(aquarium->LoadBannerImageTextureAsync());
  ASSERT_TRUE(error);
  EXPECT_THROW(std::rethrow_exception(error), puddle::ImageException);
  // The failure itself is kept. A repeated call is faulted straight away, without stepping the
  // engine, and the request count stays at 1.
  EXPECT_TRUE(aquarium->LoadBannerImageTextureAsync().IsFaulted());
  EXPECT_EQ(server.RequestCount("/ad/not-a-picture.png"), 1);

  // No icon address, no sound: clear errors without a request.
  int before = server.TotalRequests();
  auto noIcon = ErrorOf(aquarium->LoadIconImageTextureAsync());
  EXPECT_THROW(std::rethrow_exception(noIcon), puddle::HttpException);
  auto noSound = ErrorOf(repository->FindBannerByPlaceCode("zoo_shop")->LoadSoundAsync());
  EXPECT_THROW(std::rethrow_exception(noSound), puddle::InvalidOperationException);
  EXPECT_EQ(server.TotalRequests(), before);

  // A picture served as the sound is not MPEG audio.
  server.Serve("/sound-doc.json",
               puddle::Json{{"banners", {{{"id", 9}, {"place_code", "x"}, {"sound_url", server.Url("/ad/icon.png")}}}}}.dump());
  // The route was added after the fixture's own ones, which works because the request is not sent
  // until Open.
  auto other = Open("/sound-doc.json");
  auto wrong = ErrorOf(other->FindBannerByPlaceCode("x")->LoadSoundAsync());
  EXPECT_THROW(std::rethrow_exception(wrong), puddle::AudioDecodeException);
}

TEST_F(AdvertiseRepositoryTest, AFailedLoadEndsLoadTaskWithItsErrorAndLookupsFailAsNotFound) {
  server.Serve("/malformed.json", "{\"banners\": [ {\"id\": 1, ");
  server.Serve("/not-an-object.json", "[1, 2]");
  server.Serve("/wrong-kind.json", "{\"banners\": [{\"id\": \"one\"}]}");
  // 2 MB of blanks is 2097152 bytes, twice the limit of 1048576 named in the expected message, so
  // size is what fails here and not the JSON.
  server.Serve("/huge.json", std::string(2 * 1024 * 1024, ' '));
  server.Serve("/deep.json", "{\"banners\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
  // The answer is held back for 1500 ms, five times the 300 ms total timeout used for this path,
  // so the timeout strikes first.
  server.Serve("/slow.json", LocalHttpServer::Route{200, "{}", "application/json", std::chrono::milliseconds(1500)});
  // Only the slow document waits on the short limit: the others must fail for their own reason even
  // on a machine too busy to read 2 MB locally within it.
  puddle::HttpOptions quick = AdvertiseRepository::DocumentHttpOptions();
  quick.totalTimeout = std::chrono::milliseconds(300);

  struct Case {
    const char* path;
    const char* messagePart;
  };
  const Case cases[] = {
      {"/malformed.json", "is not valid JSON"},
      {"/not-an-object.json", "must be a JSON object"},
      {"/wrong-kind.json", "banners[0].id must be an integer"},
      {"/missing.json", "status 404"},
      {"/huge.json", "larger than 1048576 bytes"},
      {"/deep.json", "nests deeper than 128 levels"},
      {"/slow.json", "timed out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<std::string> logged;
    // Collects error lines alone, so that the later count of exactly one is not upset by lines of
    // other levels. The view is copied into a string to outlast the callback.
    puddle::Log::SetSink([&](puddle::LogLevel level, std::string_view line) {
      if (level == puddle::LogLevel::Error) logged.emplace_back(line);
    });
    auto repository = Open(c.path, std::string(c.path) == "/slow.json" ? quick : AdvertiseRepository::DocumentHttpOptions());
    // The sink refers to a vector local to this pass of the loop, so it is taken out before that
    // vector can go away.
    puddle::Log::ResetSink();
    auto error = ErrorOf(repository->LoadTask());
    // Stops the test on null, because std::rethrow_exception requires a non-null pointer.
    ASSERT_TRUE(error);
    try {
      std::rethrow_exception(error);
    } catch (const puddle::Exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
    }
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(c.messagePart), std::string::npos) << logged[0];
    EXPECT_EQ(repository->GetBanners(), nullptr);
    // With no banners loaded, a lookup ends in the same message as an unknown code. The cause of
    // the failed load is found in LoadTask and in the log.
    try {
      repository->FindBannerByPlaceCode("zoo_gate");
      ADD_FAILURE();
    } catch (const TrellinException& e) {
      EXPECT_EQ(std::string(e.what()), NotFoundMessage("zoo_gate"));
    }
    // Gives a retry some frames in which it would show up in the request count.
    engine.StepFrames(3);
    EXPECT_EQ(server.RequestCount(c.path), 1);  // nothing retries
  }
}

TEST_F(AdvertiseRepositoryTest, TheCurrentRepositoryCanBeInstalledAndIsKeptForTheRun) {
  AdvertiseRepository::SetCurrent(std::make_unique<AdvertiseRepository>(server.Url("/Data/ad/banner.json")));
  auto& current = AdvertiseRepository::Current();
  EXPECT_EQ(&AdvertiseRepository::Current(), &current);
  ASSERT_TRUE(StepUntilDone(engine, current.LoadTask()));
  EXPECT_EQ(current.FindBannerByPlaceCode("zoo_gate")->Id(), 1);
  // Empties the static slot while the fixture still exists, so no repository bound to this engine
  // and server is left for later tests.
  AdvertiseRepository::SetCurrent(nullptr);
  EXPECT_EQ(server.RequestCount("/Data/ad/banner.json"), 1);
}

TEST(BannerDateTimeTest, ReadsTheUsualFormsAndRejectsOthers) {
  using namespace std::chrono;
  // Midnight UTC on 1 April 2025, from which the expected values are counted.
  const DateTime base = sys_days{year{2025} / 4 / 1};
  // An offset is subtracted to reach UTC: 09:00 at +09:00 gives 00:00, and 00:00 at -0130 gives
  // 01:30. The fraction .25 is a quarter of a second, 250 ms, and not 25 of some unit.
  const std::pair<const char*, DateTime> good[] = {
      {"2025-04-01", base},
      {"2025/04/01 09:30", base + hours(9) + minutes(30)},
      {"2025-04-01T09:30:15Z", base + hours(9) + minutes(30) + seconds(15)},
      {"2025-04-01T09:30:15.25", base + hours(9) + minutes(30) + seconds(15) + milliseconds(250)},
      {"2025-04-01T09:00:00+09:00", base},
      {"2025-04-01T00:00:00-0130", base + hours(1) + minutes(30)},
  };
  for (const auto& [text, expected] : good) EXPECT_EQ(ParseDateTime(text), expected) << text;
  // Covers single-digit month and day, a day that February lacks, hour 24, trailing text, hours
  // without minutes and an offset beyond a day. Each must throw and not be rounded or cut to
  // something valid.
  for (const char* bad : {"", "2025-4-1", "2025-02-30", "2025-04-01T24:00", "2025-04-01T09:30:00 junk", "yesterday",
                          "2025-04-01T09", "2025-04-01T09:30+25:00"}) {
    EXPECT_THROW(ParseDateTime(bad), DateTimeFormatException) << bad;
  }
}

}  // namespace
}  // namespace Quibblo::Trellin::UI::Internal::Advertise
