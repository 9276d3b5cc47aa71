/*
 * Reads a date text from left to right, one character of lookahead at a time, and turns it into a
 * UTC instant in milliseconds. ParseDateTime moves one DateTextReader over the date, then an
 * optional time, then an optional offset, and the first step that does not fit ends in
 * FailDateTime, which throws. The reader checks only the shape of the digits; the ranges are
 * checked by ParseDateTime once the numbers are read.
 */
#include "trellin/UI/Internal/Advertise/DateTimeText.hpp"

#include <cctype>

namespace Quibblo::Trellin::UI::Internal::Advertise {
namespace {

class DateTextReader {
 public:
  explicit DateTextReader(const std::string& text) : text_(text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  // Answers '\0' at the end, so digit and separator tests fail there without a bounds check of
  // their own.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  // Exactly `digits` decimal digits.
  bool Number(int digits, int& out) {
    out = 0;
    for (int i = 0; i < digits; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(Peek()))) return false;
      out = out * 10 + (text_[pos_++] - '0');
    }
    return true;
  }
  // One or more digits; returns how many were read.
  int Fraction(int& millis) {
    int count = 0;
    millis = 0;
    while (std::isdigit(static_cast<unsigned char>(Peek()))) {
      // Digits after the third are consumed but dropped, so ".98765" gives 987: cut off, not
      // rounded.
      if (count < 3) millis = millis * 10 + (text_[pos_] - '0');
      ++pos_;
      ++count;
    }
    // Scales a short fraction up to milliseconds: ".5" reads 5, then becomes 500.
    for (int i = count; i < 3; ++i) millis *= 10;
    return count;
  }

 private:
  // Held by reference: the text must outlive the reader.
  const std::string& text_;
  size_t pos_ = 0;
};

[[noreturn]] void FailDateTime(const std::string& text) {
  throw DateTimeFormatException("'" + text + "' is not a valid date and time (expected e.g. 2025-04-01T09:30:00+09:00).");
}

}  // namespace

DateTime ParseDateTime(const std::string& text) {
  using namespace std::chrono;
  DateTextReader r(text);
  int y, mo, d;
  if (!r.Number(4, y)) FailDateTime(text);
  char sep = r.Peek();
  if (sep != '-' && sep != '/') FailDateTime(text);
  r.Take(sep);
  // The second separator must equal the first, so "2025-04/01" is refused.
  if (!r.Number(2, mo) || !r.Take(sep) || !r.Number(2, d)) FailDateTime(text);
  year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Refuses days the calendar does not have, such as 2025-02-30.
  if (!date.ok()) FailDateTime(text);

  int h = 0, mi = 0, s = 0, ms = 0;
  int offsetMinutes = 0;
  if (!r.AtEnd()) {
    if (!r.Take('T') && !r.Take(' ')) FailDateTime(text);
    if (!r.Number(2, h) || !r.Take(':') || !r.Number(2, mi)) FailDateTime(text);
    if (r.Take(':')) {
      if (!r.Number(2, s)) FailDateTime(text);
      if (r.Take('.') && r.Fraction(ms) == 0) FailDateTime(text);
    }
    if (h > 23 || mi > 59 || s > 59) FailDateTime(text);
    if (r.Take('Z')) {
    } else if (r.Peek() == '+' || r.Peek() == '-') {
      int sign = r.Take('+') ? 1 : (r.Take('-'), -1);
      int oh, om;
      if (!r.Number(2, oh)) FailDateTime(text);
      r.Take(':');
      if (!r.Number(2, om) || oh > 14 || om > 59) FailDateTime(text);
      offsetMinutes = sign * (oh * 60 + om);
    }
    if (!r.AtEnd()) FailDateTime(text);
  }
  // The offset is subtracted to reach UTC: 09:30 with +09:00 has an offset of 540 minutes and
  // becomes 00:30.
  return DateTime{sys_days{date}.time_since_epoch() + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms} -
                  minutes{offsetMinutes}};
}

}  // namespace Quibblo::Trellin::UI::Internal::Advertise
