/*
 * Runs HttpClient against a real server on the loopback address and checks results, error kinds,
 * cancellation and address filtering. A request returns a Task that finishes only while the engine
 * is stepped, so the tests start it, drive frames with StepUntilDone and then read GetResult.
 * Failures come out of GetResult as exceptions, which ErrorOf catches and hands back for
 * inspection. The engine, server and client are shared through the fixture, and each test gets a
 * new set.
 */
#include "engine/net/HttpClient.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.hpp"
#include "tests/engine/net/LocalHttpServer.hpp"
#include "tests/engine/net/StepUntil.hpp"

namespace puddle {
namespace {

using testing::LocalHttpServer;
using testing::StepUntilDone;

// Members are destroyed in reverse order, so the client goes first, then the server, and the
// engine last.
class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() { engine.CreateScene("T"); }

  // Runs the request to its end and returns the error it ended with (null on success).
  template <class T>
  std::exception_ptr ErrorOf(const Task<T>& task) {
    EXPECT_TRUE(StepUntilDone(engine, task));
    // GetResult rethrows what the task failed with, and the exception_ptr keeps that exception
    // alive after the catch block.
    try {
      task.GetResult();
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }

  Engine engine;
  LocalHttpServer server;
  HttpClient client{HttpOptions{std::chrono::milliseconds(2000), std::chrono::milliseconds(3000), 1000, 3}};
};

// Whether libcurl was there before any test ran: every library the program links is by then.
const bool kCurlLoadedWithTheProgram = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD) != nullptr;

TEST_F(HttpClientTest, LibcurlIsLoadedWithTheFirstRequestNotWithTheProgram) {
  EXPECT_FALSE(kCurlLoadedWithTheProgram) << "the program is linked against libcurl";
  server.Serve("/doc.json", "{}", "application/json");
  auto text = client.GetTextAsync(server.Url("/doc.json"));
  ASSERT_TRUE(StepUntilDone(engine, text));
  EXPECT_EQ(text.GetResult(), "{}");
  // RTLD_NOLOAD returns a handle only for a library that is already loaded, so a non-null result
  // shows that the request brought it in.
  void* curl = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(curl, nullptr);
  if (curl) dlclose(curl);  // only the reference NOLOAD took
}

TEST_F(HttpClientTest, GetsTextAndBytesAndCompletesOnTheMainThread) {
  server.Serve("/doc.json", "{\"a\":1}", "application/json");
  // The length is given because the data holds a zero byte: read as a C string it would stop after
  // 4 of its 7 bytes.
  std::string binary("\x89PNG\0\x01\x02", 7);
  server.Serve("/img.png", binary, "image/png");

  auto mainThread = std::this_thread::get_id();
  std::thread::id completedOn;
  auto text = client.GetTextAsync(server.Url("/doc.json"));
  text.OnCompleted([&] { completedOn = std::this_thread::get_id(); });
  ASSERT_TRUE(StepUntilDone(engine, text));
  EXPECT_EQ(text.GetResult(), "{\"a\":1}");
  // A default thread id equals that of no running thread, so this also fails if the callback never
  // ran.
  EXPECT_EQ(completedOn, mainThread);

  auto bytes = client.GetBytesAsync(server.Url("/img.png"));
  ASSERT_TRUE(StepUntilDone(engine, bytes));
  ASSERT_EQ(bytes.GetResult().size(), 7u);
  EXPECT_EQ(bytes.GetResult()[4], std::byte{0});
  EXPECT_EQ(bytes.GetResult()[6], std::byte{2});

  auto response = client.SendGetAsync(server.Url("/img.png"));
  ASSERT_TRUE(StepUntilDone(engine, response));
  EXPECT_EQ(response.GetResult().statusCode, 200);
  EXPECT_EQ(response.GetResult().contentType, "image/png");
}

TEST_F(HttpClientTest, EachFailureEndsInItsOwnClearError) {
  // 1500 bytes is over the client's limit of 1000. Served plainly, the length is announced up
  // front; served chunked, it is not, so the client can only notice while the body arrives.
  std::string big(1500, 'x');
  server.Serve("/big", big);
  server.Serve("/big-chunked", LocalHttpServer::Route{200, big, "text/plain", {}, true});
  server.Serve("/slow", LocalHttpServer::Route{200, "late", "text/plain", std::chrono::milliseconds(1500)});
  server.Serve("/to-file", LocalHttpServer::Route{302, "", "text/plain", {}, false, "file:///etc/hostname"});
  server.Serve("/broken", LocalHttpServer::Route{500, "oops"});

  // Both durations are shorter than the 1500 ms delay of /slow, while both of the fixture client's
  // are longer, so only this client times out on that route.
  HttpClient quick{HttpOptions{std::chrono::milliseconds(500), std::chrono::milliseconds(300), 1000, 3}};
  struct Case {
    const char* name;
    std::string url;
    HttpErrorKind kind;
    long status;
    const char* messagePart;
  };
  const Case cases[] = {
      {"missing", server.Url("/nothing-here"), HttpErrorKind::Status, 404, "status 404"},
      {"server error", server.Url("/broken"), HttpErrorKind::Status, 500, "status 500"},
      {"too large, length known", server.Url("/big"), HttpErrorKind::TooLarge, 0, "larger than 1000 bytes"},
      {"too large, chunked", server.Url("/big-chunked"), HttpErrorKind::TooLarge, 0, "larger than 1000 bytes"},
      {"timeout", server.Url("/slow"), HttpErrorKind::Timeout, 0, "timed out"},
      {"redirect to a file", server.Url("/to-file"), HttpErrorKind::InvalidAddress, 0, "/to-file"},
      {"file scheme", "file:///etc/hostname", HttpErrorKind::InvalidAddress, 0, "not an http or https address"},
      {"ftp scheme", "ftp://127.0.0.1/x", HttpErrorKind::InvalidAddress, 0, "not an http or https address"},
      {"no host", "http:///x", HttpErrorKind::InvalidAddress, 0, "not an http or https address"},
      {"space inside", "http://127.0.0.1/a b", HttpErrorKind::InvalidAddress, 0, "not an http or https address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The other cases use the patient client, so a slow machine is less likely to turn their
    // errors into timeouts.
    const HttpClient& use = c.kind == HttpErrorKind::Timeout ? quick : client;
    auto error = ErrorOf(use.GetTextAsync(c.url));
    ASSERT_TRUE(error);
    try {
      std::rethrow_exception(error);
    } catch (const HttpException& e) {
      EXPECT_EQ(e.Kind(), c.kind) << e.what();
      EXPECT_EQ(e.StatusCode(), c.status);
      // The error names the address that was asked for, so the redirect case reports /to-file and
      // not the file address it was sent to.
      EXPECT_EQ(e.Url(), c.url);
      EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
    }
  }
}

TEST_F(HttpClientTest, ARefusedConnectionIsAConnectError) {
  int port;
  {
    // The inner server lives just long enough to be given a port. Once the block ends it has
    // stopped, so nothing should be listening there and the connection is refused.
    LocalHttpServer gone;
    port = gone.Port();
  }
  auto error = ErrorOf(client.GetTextAsync("http://127.0.0.1:" + std::to_string(port) + "/x"));
  ASSERT_TRUE(error);
  try {
    std::rethrow_exception(error);
  } catch (const HttpException& e) {
    EXPECT_EQ(e.Kind(), HttpErrorKind::Connect) << e.what();
  }
}

TEST_F(HttpClientTest, CancellationEndsTheRequestAsCancelled) {
  server.Serve("/doc", "text");
  CancellationTokenSource before;
  before.Cancel();
  auto early = client.GetTextAsync(server.Url("/doc"), before.Token());
  // A token that is already cancelled ends the task within the call, before any frame is stepped.
  EXPECT_TRUE(early.IsCanceled());
  // Gives a request that was wrongly started some frames to reach the server before the count is
  // read.
  engine.StepFrames(2);
  EXPECT_EQ(server.RequestCount("/doc"), 0);  // nothing was sent

  // A token cancelled while the transfer runs: the result is dropped, the task ends cancelled.
  CancellationTokenSource during;
  auto late = client.GetTextAsync(server.Url("/doc"), during.Token());
  during.Cancel();
  ASSERT_TRUE(StepUntilDone(engine, late));
  EXPECT_TRUE(late.IsCanceled());

  // The blocking transfer stops as soon as its flag is set.
  std::atomic<bool> flag{true};
  // Called directly on the test thread, so the cancellation arrives as an exception from the call
  // and not as the state of a task.
  EXPECT_THROW(HttpClient::PerformGet(server.Url("/doc"), {}, &flag), OperationCanceledException);
}

TEST(HttpAddressTest, OnlyWebAddressesWithAHostAreFetchable) {
  const std::pair<const char*, bool> cases[] = {
      {"http://example.invalid/a", true},
      {"HTTPS://example.invalid", true},
      {"https://h?x=1", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"http://", false},
      {"https:///path", false},
      {"http://a b", false},
      {"http://a\nb", false},
      {"", false},
      {"mailto:x@example.invalid", false},
  };
  for (const auto& [url, expected] : cases) EXPECT_EQ(HttpClient::IsFetchableAddress(url), expected) << url;
}

}  // namespace
}  // namespace puddle
