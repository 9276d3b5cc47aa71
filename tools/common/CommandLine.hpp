#pragma once
// Reading a tool's command line: "--option value" pairs with their values checked, and the path of
// the running tool (to start itself again as a child).
#include <cstddef>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace slime::tools {

class OptionReader {
 public:
  explicit OptionReader(std::vector<std::string> args) : args_(std::move(args)) {}

  // Moves to the next option; false past the last one.
  bool Next() { return ++at_ < args_.size(); }
  const std::string& Option() const { return args_[at_]; }

  // The option's value: the argument after it (throws std::invalid_argument when there is none).
  const std::string& Value() {
    if (at_ + 1 >= args_.size()) throw std::invalid_argument(Option() + " needs a value");
    return args_[++at_];
  }
  // The value as a whole number above zero that fits T (throws std::invalid_argument otherwise).
  template <class T = long long>
  T PositiveValue() {
    const std::string& option = Option();
    const std::string& text = Value();
    size_t used = 0;
    long long value = -1;
    try {
      value = std::stoll(text, &used);
    } catch (const std::exception&) {
    }
    if (used != text.size() || value <= 0 || value > static_cast<long long>(std::numeric_limits<T>::max())) {
      throw std::invalid_argument(option + " needs a positive whole number");
    }
    return static_cast<T>(value);
  }

 private:
  std::vector<std::string> args_;
  size_t at_ = static_cast<size_t>(-1);
};

// The running program's own file (argv[0] made absolute where /proc cannot say).
inline std::filesystem::path SelfPath(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::absolute(argv0) : self;
}

}  // namespace slime::tools
