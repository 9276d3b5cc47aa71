// The transfer itself over libcurl (the program on a desktop).
#include "engine/net/HttpClient.hpp"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/task/Waits.hpp"

namespace puddle {
namespace {

// libcurl is loaded with the first request, not with the program: with the two dozen libraries
// it needs (TLS, Kerberos, LDAP, ...) it made about 10 ms of every start, and many runs never
// fetch anything.
struct CurlLibrary {
  CURLcode (*globalInit)(long flags) = nullptr;
  CURL* (*easyInit)() = nullptr;
  void (*easyCleanup)(CURL* handle) = nullptr;
  const char* (*easyStrerror)(CURLcode code) = nullptr;
  CURLcode (*easySetopt)(CURL* handle, CURLoption option, ...) = nullptr;
  CURLcode (*easyPerform)(CURL* handle) = nullptr;
  CURLcode (*easyGetinfo)(CURL* handle, CURLINFO info, ...) = nullptr;
};

// F is deduced from the field passed in, so the symbol is cast to exactly that field's type.
template <class F>
bool HttpFind(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// Loaded and initialised once, on whichever thread asks first; null when it cannot be loaded.
const CurlLibrary* HttpCurl() {
  // The language runs this initialiser once, with other threads waiting for it. Its result is
  // kept, null included, so a failed load is not tried again.
  static const CurlLibrary* loaded = []() -> const CurlLibrary* {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    // Static, because the returned pointer must outlive the lambda.
    static CurlLibrary curl;
    if (!HttpFind(library, "curl_global_init", curl.globalInit) || !HttpFind(library, "curl_easy_init", curl.easyInit) ||
        !HttpFind(library, "curl_easy_cleanup", curl.easyCleanup) ||
        !HttpFind(library, "curl_easy_strerror", curl.easyStrerror) || !HttpFind(library, "curl_easy_setopt", curl.easySetopt) ||
        !HttpFind(library, "curl_easy_perform", curl.easyPerform) || !HttpFind(library, "curl_easy_getinfo", curl.easyGetinfo))
      return nullptr;  // the library stays loaded: unloading what may have run is not worth it
    // Has to come before the first easyInit; inside the initialiser it runs once, on one thread.
    curl.globalInit(CURL_GLOBAL_DEFAULT);
    return &curl;
  }();
  return loaded;
}

// State shared by PerformGet and curl's callbacks for one transfer. Curl holds it as a raw
// pointer, so it must outlive easyPerform.
struct HttpTransfer {
  std::vector<std::byte> body;
  size_t limit = 0;
  bool tooLarge = false;
  const std::atomic<bool>* cancel = nullptr;
};

// Called by curl for each piece of the body; returning anything but the piece's size fails the
// transfer.
size_t HttpWriteBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  size_t n = size * count;
  // With a limit of 16 and 10 bytes held, a piece of 6 fits exactly and one of 7 is refused whole.
  // The flag later tells this stop from other write errors.
  if (transfer->body.size() + n > transfer->limit) {
    transfer->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  const auto* bytes = reinterpret_cast<const std::byte*>(data);
  transfer->body.insert(transfer->body.end(), bytes, bytes + n);
  return n;
}

// A nonzero return makes curl abort. The flag is atomic because it may be set from another thread
// while this one transfers.
int HttpOnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  return transfer->cancel && transfer->cancel->load() ? 1 : 0;
}

// Owns one easy handle and cleans it up on every way out of PerformGet, exceptions included.
// Copies are deleted because two owners would clean up the same handle.
struct HttpCurlHandle {
  explicit HttpCurlHandle(const CurlLibrary& library) : curl(library), handle(library.easyInit()) {}
  ~HttpCurlHandle() {
    if (handle) curl.easyCleanup(handle);
  }
  HttpCurlHandle(const HttpCurlHandle&) = delete;
  HttpCurlHandle& operator=(const HttpCurlHandle&) = delete;
  const CurlLibrary& curl;
  CURL* handle;
};

// Joins curl's general text for the code with the detail from the error buffer, as "text
// (detail)"; without detail the text stands alone.
std::string HttpDescribeError(const CurlLibrary& curl, CURLcode code, const char* detail) {
  std::string text = curl.easyStrerror(code);
  if (detail && *detail) {
    text += " (";
    text += detail;
    // curl's buffer ends with a newline for some errors
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    text += ")";
  }
  return text;
}

}  // namespace

// Blocks the calling thread until the transfer ends. The order is address check, library, handle,
// options, transfer, and last copying the results out while the handle still exists.
HttpResponse HttpClient::PerformGet(const std::string& url, const HttpOptions& options, const std::atomic<bool>* cancel) {
  if (!IsFetchableAddress(url)) {
    throw HttpException(HttpErrorKind::InvalidAddress, url, "HTTP GET refused: '" + url + "' is not an http or https address.");
  }
  const CurlLibrary* library = HttpCurl();
  if (library == nullptr) {
    throw HttpException(HttpErrorKind::Transfer, url,
                        "HTTP GET " + url + ": libcurl (libcurl.so.4) cannot be loaded; install libcurl4.");
  }
  const CurlLibrary& api = *library;
  HttpCurlHandle curl(api);
  if (!curl.handle) throw HttpException(HttpErrorKind::Transfer, url, "HTTP GET " + url + ": curl could not start.");

  HttpTransfer transfer;
  transfer.limit = options.maxResponseBytes;
  transfer.cancel = cancel;
  char errorText[CURL_ERROR_SIZE] = {};

  CURL* h = curl.handle;
  api.easySetopt(h, CURLOPT_URL, url.c_str());
  api.easySetopt(h, CURLOPT_HTTPGET, 1L);
  // Only the web: no file://, ftp:// or other schemes, also not through a redirect.
  api.easySetopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  api.easySetopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // With maxRedirects at 0 or below, a 3xx answer is returned as it is. Negative counts are
  // clamped because curl reads -1 as no limit.
  api.easySetopt(h, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
  api.easySetopt(h, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, options.maxRedirects)));
  api.easySetopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
  api.easySetopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
  // Refuses an answer whose announced length is over the limit; HttpWriteBody counts what arrives,
  // which also covers answers that announce none.
  api.easySetopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxResponseBytes));
  api.easySetopt(h, CURLOPT_NOSIGNAL, 1L);         // timeouts without signals: we run on worker threads
  api.easySetopt(h, CURLOPT_ACCEPT_ENCODING, "");  // the size limit applies to the decoded body
  api.easySetopt(h, CURLOPT_USERAGENT, "puddle/1.0");
  api.easySetopt(h, CURLOPT_WRITEFUNCTION, &HttpWriteBody);
  api.easySetopt(h, CURLOPT_WRITEDATA, &transfer);
  // Curl calls the progress function only while NOPROGRESS is off, and cancelling depends on that
  // call.
  api.easySetopt(h, CURLOPT_NOPROGRESS, 0L);
  api.easySetopt(h, CURLOPT_XFERINFOFUNCTION, &HttpOnProgress);
  api.easySetopt(h, CURLOPT_XFERINFODATA, &transfer);
  api.easySetopt(h, CURLOPT_ERRORBUFFER, errorText);

  CURLcode code = api.easyPerform(h);
  if (code != CURLE_OK) {
    std::string prefix = "HTTP GET " + url + " failed: ";
    switch (code) {
      case CURLE_ABORTED_BY_CALLBACK: throw OperationCanceledException();
      case CURLE_OPERATION_TIMEDOUT:
        throw HttpException(HttpErrorKind::Timeout, url, prefix + "timed out (" + HttpDescribeError(api, code, errorText) + ").");
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
      case CURLE_COULDNT_CONNECT:
        throw HttpException(HttpErrorKind::Connect, url,
                            prefix + "could not connect (" + HttpDescribeError(api, code, errorText) + ").");
      case CURLE_FILESIZE_EXCEEDED:
        throw HttpException(HttpErrorKind::TooLarge, url,
                            prefix + "the answer is larger than " + std::to_string(options.maxResponseBytes) + " bytes.");
      // Possible even after the check at the top, as when a redirect leads to another scheme.
      case CURLE_UNSUPPORTED_PROTOCOL:
      case CURLE_URL_MALFORMAT:
        throw HttpException(HttpErrorKind::InvalidAddress, url, prefix + HttpDescribeError(api, code, errorText) + ".");
      default:
        // A piece refused by HttpWriteBody arrives here as a write error, so the flag decides
        // whether it is reported as too large.
        if (transfer.tooLarge) {
          throw HttpException(HttpErrorKind::TooLarge, url,
                              prefix + "the answer is larger than " + std::to_string(options.maxResponseBytes) + " bytes.");
        }
        throw HttpException(HttpErrorKind::Transfer, url, prefix + HttpDescribeError(api, code, errorText) + ".");
    }
  }

  HttpResponse response;
  api.easyGetinfo(h, CURLINFO_RESPONSE_CODE, &response.statusCode);
  // This string and the content type belong to the curl handle, so both are copied before its
  // destructor runs. The content type is null when the server sent none.
  char* effective = nullptr;
  api.easyGetinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
  response.url = effective ? effective : url;
  char* contentType = nullptr;
  api.easyGetinfo(h, CURLINFO_CONTENT_TYPE, &contentType);
  if (contentType) response.contentType = contentType;
  response.body = std::move(transfer.body);
  return response;
}

Task<HttpResponse> HttpClient::SendGetAsync(std::string url, CancellationToken token) const {
  token.ThrowIfCancellationRequested();
  HttpOptions options = options_;  // taken before the first suspension: the client may be gone later
  // The token's callback holds its own share, so the flag stays valid for it even if this
  // coroutine has ended.
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  auto registration = token.Register([cancel] { cancel->store(true); });

  // The result or the error is carried across the thread switch: co_await is not allowed inside a
  // catch block, and callers should see either one on the main thread.
  std::optional<HttpResponse> response;
  std::exception_ptr error;
  co_await SwitchToWorkerThread();
  try {
    response = PerformGet(url, options, cancel.get());
  } catch (...) {
    error = std::current_exception();
  }
  co_await SwitchToMainThread();

  registration.Dispose();
  // Checked before the error, so a cancelled request ends as cancelled even if the transfer
  // finished or failed otherwise in the meantime.
  if (token.IsCancellationRequested()) throw OperationCanceledException();
  if (error) std::rethrow_exception(error);
  co_return std::move(*response);
}

}  // namespace puddle
