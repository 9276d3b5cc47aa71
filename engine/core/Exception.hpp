#pragma once
// The engine's exception family. Every error the engine or the game raises derives from
// puddle::Exception and carries its message as given.
#include <stdexcept>
#include <string>

namespace puddle {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

class InvalidOperationException : public Exception {
 public:
  using Exception::Exception;
};

class ArgumentException : public Exception {
 public:
  using Exception::Exception;
};

class ArgumentNullException : public ArgumentException {
 public:
  using ArgumentException::ArgumentException;
};

// Carries the parameter-name text separately, as callers compare it.
class ArgumentOutOfRangeException : public ArgumentException {
 public:
  explicit ArgumentOutOfRangeException(const std::string& paramName, const std::string& message = {})
      : ArgumentException(message.empty()
                              ? "Specified argument was out of the range of valid values. (Parameter '" + paramName + "')"
                              : message),
        paramName_(paramName) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

// A dead Ref<T> was dereferenced: the object it named has been destroyed.
class NullReferenceException : public Exception {
 public:
  using Exception::Exception;
};

class OperationCanceledException : public Exception {
 public:
  OperationCanceledException() : Exception("The operation was canceled.") {}
  using Exception::Exception;
};

class TimeoutException : public Exception {
 public:
  using Exception::Exception;
};

// A document or asset that cannot be read: names the document, the object path and the field.
class ContentException : public Exception {
 public:
  using Exception::Exception;
};

// The content catalog has no entry for an address, or loading it failed.
class CatalogException : public Exception {
 public:
  CatalogException(const std::string& address, const std::string& message) : Exception(message), address_(address) {}
  const std::string& Address() const { return address_; }

 private:
  std::string address_;
};

}  // namespace puddle
