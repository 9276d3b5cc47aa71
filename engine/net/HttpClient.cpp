// What the client does the same way whatever carries the transfer.
#include "engine/net/HttpClient.hpp"

#include <algorithm>
#include <cctype>

namespace puddle {

bool HttpClient::IsFetchableAddress(const std::string& url) {
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) return false;
  std::string lower(url.size(), '\0');
  std::transform(url.begin(), url.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  size_t hostStart;
  if (lower.rfind("http://", 0) == 0) hostStart = 7;
  else if (lower.rfind("https://", 0) == 0) hostStart = 8;
  else return false;
  size_t hostEnd = lower.find_first_of("/?#", hostStart);
  if (hostEnd == std::string::npos) hostEnd = lower.size();
  return hostEnd > hostStart;
}

namespace {
// Turns an answer outside 2xx into an exception that carries the status, so the body of a 404 page
// is not handed out as if it were the wanted content.
void HttpThrowUnlessSuccess(const HttpResponse& response, const std::string& url) {
  if (response.IsSuccess()) return;
  throw HttpException(HttpErrorKind::Status, url,
                      "HTTP GET " + url + " failed: the server answered with status " + std::to_string(response.statusCode) + ".",
                      response.statusCode);
}
}  // namespace

Task<std::string> HttpClient::GetTextAsync(std::string url, CancellationToken token) const {
  Task<HttpResponse> request = SendGetAsync(url, token);
  HttpResponse response = co_await request;
  HttpThrowUnlessSuccess(response, url);
  co_return response.Text();
}

Task<std::vector<std::byte>> HttpClient::GetBytesAsync(std::string url, CancellationToken token) const {
  Task<HttpResponse> request = SendGetAsync(url, token);
  HttpResponse response = co_await request;
  HttpThrowUnlessSuccess(response, url);
  // Moved out rather than copied, since the response ends with this coroutine.
  co_return std::move(response.body);
}

}  // namespace puddle
