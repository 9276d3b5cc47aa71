#pragma once
// An absolute address split into its parts (scheme, host, port, path with query and fragment).
// Parsing checks the shape only; it neither resolves nor fetches anything.
#include <string>

#include "engine/core/Exception.hpp"

namespace puddle {

class UriFormatException : public ArgumentException {
 public:
  using ArgumentException::ArgumentException;
};

class Uri {
 public:
  // Throws UriFormatException for text that is not an absolute address ("scheme://host/...").
  static Uri Parse(const std::string& text);
  static bool TryParse(const std::string& text, Uri& out);

  const std::string& Scheme() const { return scheme_; }  // lower case
  const std::string& Host() const { return host_; }      // lower case
  int Port() const { return port_; }                     // -1 when the address names none
  const std::string& PathAndQuery() const { return pathAndQuery_; }
  bool IsHttp() const { return scheme_ == "http" || scheme_ == "https"; }
  const std::string& ToString() const { return original_; }
  bool operator==(const Uri& other) const { return original_ == other.original_; }

 private:
  std::string original_;
  std::string scheme_;
  std::string host_;
  int port_ = -1;
  std::string pathAndQuery_;
};

}  // namespace puddle
