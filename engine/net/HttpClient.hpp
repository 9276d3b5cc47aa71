#pragma once
// A small HTTP GET client over libcurl. The transfer runs on a worker thread and the task completes
// on the main thread. Only http and https addresses are fetched (also across redirects), every request
// has a connect and a total timeout, and answers above a size limit are cut off with an error, so a
// document from a server can neither hang the game nor fill its memory.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/net/HttpException.hpp"
#include "engine/task/Cancellation.hpp"
#include "engine/task/Task.hpp"

namespace puddle {

struct HttpOptions {
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds totalTimeout{20000};
  size_t maxResponseBytes = 16u * 1024u * 1024u;
  int maxRedirects = 5;
};

struct HttpResponse {
  std::string url;  // the address that answered (after redirects)
  long statusCode = 0;
  std::string contentType;
  std::vector<std::byte> body;

  bool IsSuccess() const { return statusCode >= 200 && statusCode <= 299; }
  std::string Text() const { return std::string(reinterpret_cast<const char*>(body.data()), body.size()); }
  std::span<const std::byte> Bytes() const { return body; }
};

class HttpClient {
 public:
  HttpClient() = default;
  explicit HttpClient(HttpOptions options) : options_(options) {}

  const HttpOptions& Options() const { return options_; }

  // Any status the server answers is a response; transport failures raise HttpException.
  Task<HttpResponse> SendGetAsync(std::string url, CancellationToken token = {}) const;
  // Succeed only on a 2xx answer (otherwise HttpException with kind Status).
  Task<std::string> GetTextAsync(std::string url, CancellationToken token = {}) const;
  Task<std::vector<std::byte>> GetBytesAsync(std::string url, CancellationToken token = {}) const;

  // The blocking transfer the tasks run on a worker. `cancel` (may be null) aborts it when set;
  // an aborted transfer raises OperationCanceledException.
  static HttpResponse PerformGet(const std::string& url, const HttpOptions& options, const std::atomic<bool>* cancel = nullptr);

  // True for addresses this client fetches: "http://" or "https://" (any letter case) and a host.
  static bool IsFetchableAddress(const std::string& url);

 private:
  HttpOptions options_;
};

}  // namespace puddle
