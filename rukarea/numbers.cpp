/*
 * Turns the text of a command's number into a value within a given range, or refuses it with that
 * range. The public functions differ only in their range, the words of the refusal and the width
 * of the result.
 */
#include "numbers.h"

#include <string>

#include "refusal.h"

namespace ruk::area {
namespace {

// A whole number in decimal, an optional minus sign, nothing around it;
// `what` and the range name the number in the refusal.
long parse_in_range(std::string_view text, long low, long high, const char* what) {
  const std::string range = std::to_string(low) + " to " + std::to_string(high);
  // refuse() does not return, so the checks below need no return of their own after calling this.
  const auto refuse_it = [&] {
    refuse(std::string(what) + " must be a whole number from " + range + ", not \"" +
           std::string(text) + "\"");
  };
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  // Catches both empty text and a lone minus sign.
  if (i == text.size()) refuse_it();
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') refuse_it();
    value = value * 10 + (text[i] - '0');
    // Stops the value long before it could overflow; the limit lies beyond the ranges used below.
    if (value > 1000000) refuse_it();
  }
  if (negative) value = -value;
  if (value < low || value > high) refuse_it();
  return value;
}

}  // namespace

long parse_area_number(std::string_view text) {
  return parse_in_range(text, 1, 32767, "the area number");
}

std::int16_t parse_skip_lines(std::string_view text) {
  return static_cast<std::int16_t>(parse_in_range(text, 0, 32767, "the number of header lines"));
}

std::int16_t parse_stored_skip_lines(std::string_view text) {
  // The range is exactly that of a 16-bit signed integer, so the cast loses nothing.
  return static_cast<std::int16_t>(
      parse_in_range(text, -32768, 32767, "the number of header lines"));
}

}  // namespace ruk::area
