#pragma once
// Reads the date-and-time texts of the banner document: "2025-04-01", "2025-04-01 09:30",
// "2025/04/01T09:30:00", with optional fractions and an optional "Z" or "+09:00" offset.
// A text without an offset is taken as UTC.
#include <chrono>
#include <string>

#include "engine/core/Exception.hpp"

namespace Quibblo::Trellin::UI::Internal::Advertise {

class DateTimeFormatException : public puddle::ArgumentException {
 public:
  using puddle::ArgumentException::ArgumentException;
};

using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

// Throws DateTimeFormatException for text that is not a valid date and time.
DateTime ParseDateTime(const std::string& text);

}  // namespace Quibblo::Trellin::UI::Internal::Advertise
