#pragma once
// Errors of the HTTP client. Every failed request ends in one of these, naming the address and
// saying what went wrong, so that callers and logs can tell a 404 from a timeout.
#include <string>

#include "engine/core/Exception.hpp"

namespace puddle {

enum class HttpErrorKind {
  InvalidAddress,  // not an http or https address
  Connect,         // the host could not be resolved or reached
  Timeout,         // the connect or the total timeout ran out
  TooLarge,        // the answer is larger than the client accepts
  Status,          // the server answered with a status outside 200..299
  Transfer,        // the connection broke, TLS failed, or another transport error
};

class HttpException : public Exception {
 public:
  HttpException(HttpErrorKind kind, std::string url, const std::string& message, long statusCode = 0)
      : Exception(message), kind_(kind), url_(std::move(url)), statusCode_(statusCode) {}
  HttpErrorKind Kind() const { return kind_; }
  const std::string& Url() const { return url_; }
  // The server's status for HttpErrorKind::Status, otherwise 0.
  long StatusCode() const { return statusCode_; }

 private:
  HttpErrorKind kind_;
  std::string url_;
  long statusCode_;
};

}  // namespace puddle
