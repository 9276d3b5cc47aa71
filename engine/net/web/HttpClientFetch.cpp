// The transfer in a browser page: the browser's own fetch (emscripten's), waited for frame by frame
// on the one thread the page has. Same limits as on the desktop: http and https only, a total
// timeout and a size limit; redirects are the browser's.
#include <emscripten/fetch.h>

#include <cctype>
#include <cstring>
#include <memory>

#include "engine/net/HttpClient.hpp"
#include "engine/task/Waits.hpp"

namespace puddle {
namespace {

struct FetchState {
  emscripten_fetch_t* fetch = nullptr;
  bool done = false;
  bool tooLarge = false;
  size_t limit = 0;
  HttpResponse response;
  std::shared_ptr<FetchState> self;  // alive until the browser is done with the transfer
};

std::string ContentTypeOf(emscripten_fetch_t* fetch) {
  const size_t length = emscripten_fetch_get_response_headers_length(fetch);
  std::string headers(length + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
  for (size_t start = 0; start < headers.size();) {
    size_t end = headers.find('\n', start);
    if (end == std::string::npos) end = headers.size();
    std::string line = headers.substr(start, end - start);
    start = end + 1;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name != "content-type") continue;
    std::string value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(value.begin());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    return value;
  }
  return {};
}

void Finish(emscripten_fetch_t* fetch) {
  auto* state = static_cast<FetchState*>(fetch->userData);
  auto keep = std::move(state->self);
  state->response.statusCode = fetch->status;
  if (fetch->status != 0 && !state->tooLarge) {
    state->response.contentType = ContentTypeOf(fetch);
    if (static_cast<size_t>(fetch->numBytes) > state->limit) {
      state->tooLarge = true;
    } else {
      const auto* bytes = reinterpret_cast<const std::byte*>(fetch->data);
      state->response.body.assign(bytes, bytes + fetch->numBytes);
    }
  }
  state->fetch = nullptr;
  state->done = true;
  emscripten_fetch_close(fetch);
}

void OnProgress(emscripten_fetch_t* fetch) {
  auto* state = static_cast<FetchState*>(fetch->userData);
  // The announced or received length is over the limit: the rest is not waited for.
  if (fetch->totalBytes > state->limit || fetch->dataOffset + fetch->numBytes > state->limit) state->tooLarge = true;
}

}  // namespace

HttpResponse HttpClient::PerformGet(const std::string& url, const HttpOptions&, const std::atomic<bool>*) {
  throw HttpException(HttpErrorKind::Transfer, url,
                      "HTTP GET " + url + " failed: a browser page cannot wait for a transfer (use SendGetAsync).");
}

Task<HttpResponse> HttpClient::SendGetAsync(std::string url, CancellationToken token) const {
  token.ThrowIfCancellationRequested();
  if (!IsFetchableAddress(url))
    throw HttpException(HttpErrorKind::InvalidAddress, url, "HTTP GET " + url + " failed: not an http or https address.");
  auto state = std::make_shared<FetchState>();
  state->limit = options_.maxResponseBytes;
  state->response.url = url;
  state->self = state;

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(options_.totalTimeout.count());
  attr.userData = state.get();
  attr.onsuccess = Finish;
  attr.onerror = Finish;
  attr.onprogress = OnProgress;
  state->fetch = emscripten_fetch(&attr, url.c_str());

  // Cancelling aborts the browser's transfer; the wait below then ends as cancelled.
  std::weak_ptr<FetchState> weak = state;
  auto registration = token.Register([weak] {
    auto s = weak.lock();
    if (!s || s->done || !s->fetch) return;
    emscripten_fetch_t* fetch = s->fetch;
    s->fetch = nullptr;
    s->done = true;
    s->self.reset();
    emscripten_fetch_close(fetch);
  });
  co_await WaitUntil([state] { return state->done || state->tooLarge; }, token);
  registration.Dispose();
  if (state->tooLarge) {
    if (state->fetch) {
      emscripten_fetch_t* fetch = state->fetch;
      state->fetch = nullptr;
      state->self.reset();
      emscripten_fetch_close(fetch);
    }
    throw HttpException(HttpErrorKind::TooLarge, url,
                        "HTTP GET " + url + " failed: the answer is larger than " + std::to_string(state->limit) + " bytes.");
  }
  // Status 0: the browser reached no answer (offline, refused, a timeout, or not allowed across origins).
  if (state->response.statusCode == 0)
    throw HttpException(HttpErrorKind::Connect, url, "HTTP GET " + url + " failed: the browser reached no answer.");
  co_return std::move(state->response);
}

}  // namespace puddle
