// The transfer itself over libcurl (the program on a desktop).
#include "engine/net/HttpClient.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/task/Waits.hpp"

namespace puddle {
namespace {

void HttpEnsureCurlInitialised() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct HttpTransfer {
  std::vector<std::byte> body;
  size_t limit = 0;
  bool tooLarge = false;
  const std::atomic<bool>* cancel = nullptr;
};

size_t HttpWriteBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  size_t n = size * count;
  if (transfer->body.size() + n > transfer->limit) {
    transfer->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  const auto* bytes = reinterpret_cast<const std::byte*>(data);
  transfer->body.insert(transfer->body.end(), bytes, bytes + n);
  return n;
}

int HttpOnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  return transfer->cancel && transfer->cancel->load() ? 1 : 0;
}

struct HttpCurlHandle {
  CURL* handle = curl_easy_init();
  ~HttpCurlHandle() {
    if (handle) curl_easy_cleanup(handle);
  }
};

std::string HttpDescribeError(CURLcode code, const char* detail) {
  std::string text = curl_easy_strerror(code);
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

HttpResponse HttpClient::PerformGet(const std::string& url, const HttpOptions& options,
                                    const std::atomic<bool>* cancel) {
  if (!IsFetchableAddress(url)) {
    throw HttpException(HttpErrorKind::InvalidAddress, url,
                        "HTTP GET refused: '" + url + "' is not an http or https address.");
  }
  HttpEnsureCurlInitialised();
  HttpCurlHandle curl;
  if (!curl.handle) throw HttpException(HttpErrorKind::Transfer, url, "HTTP GET " + url + ": curl could not start.");

  HttpTransfer transfer;
  transfer.limit = options.maxResponseBytes;
  transfer.cancel = cancel;
  char errorText[CURL_ERROR_SIZE] = {};

  CURL* h = curl.handle;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  // Only the web: no file://, ftp:// or other schemes, also not through a redirect.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, options.maxRedirects)));
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxResponseBytes));
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: we run on worker threads
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");  // the size limit applies to the decoded body
  curl_easy_setopt(h, CURLOPT_USERAGENT, "puddle/1.0");
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &HttpWriteBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &HttpOnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);

  CURLcode code = curl_easy_perform(h);
  if (code != CURLE_OK) {
    std::string prefix = "HTTP GET " + url + " failed: ";
    switch (code) {
      case CURLE_ABORTED_BY_CALLBACK: throw OperationCanceledException();
      case CURLE_OPERATION_TIMEDOUT:
        throw HttpException(HttpErrorKind::Timeout, url, prefix + "timed out (" + HttpDescribeError(code, errorText) + ").");
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
      case CURLE_COULDNT_CONNECT:
        throw HttpException(HttpErrorKind::Connect, url, prefix + "could not connect (" + HttpDescribeError(code, errorText) + ").");
      case CURLE_FILESIZE_EXCEEDED:
        throw HttpException(HttpErrorKind::TooLarge, url,
                            prefix + "the answer is larger than " + std::to_string(options.maxResponseBytes) + " bytes.");
      case CURLE_UNSUPPORTED_PROTOCOL:
      case CURLE_URL_MALFORMAT:
        throw HttpException(HttpErrorKind::InvalidAddress, url, prefix + HttpDescribeError(code, errorText) + ".");
      default:
        if (transfer.tooLarge) {
          throw HttpException(HttpErrorKind::TooLarge, url,
                              prefix + "the answer is larger than " + std::to_string(options.maxResponseBytes) + " bytes.");
        }
        throw HttpException(HttpErrorKind::Transfer, url, prefix + HttpDescribeError(code, errorText) + ".");
    }
  }

  HttpResponse response;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.statusCode);
  char* effective = nullptr;
  curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
  response.url = effective ? effective : url;
  char* contentType = nullptr;
  curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &contentType);
  if (contentType) response.contentType = contentType;
  response.body = std::move(transfer.body);
  return response;
}

Task<HttpResponse> HttpClient::SendGetAsync(std::string url, CancellationToken token) const {
  token.ThrowIfCancellationRequested();
  HttpOptions options = options_;  // taken before the first suspension: the client may be gone later
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  auto registration = token.Register([cancel] { cancel->store(true); });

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
  if (token.IsCancellationRequested()) throw OperationCanceledException();
  if (error) std::rethrow_exception(error);
  co_return std::move(*response);
}

}  // namespace puddle
