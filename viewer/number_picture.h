// The numeric print form of the browser's value fields: pictures such as
// "####", "######K", "###.#" and "##.#".
//
// Each "#" is one digit position and "." the decimal point. The value is
// rounded (half away from zero) to the digits after the point and printed
// right-aligned in the positions before any trailing literal, which follows
// as written ("K"). At least one digit stands before the point ("0.6"). A
// minus sign takes one digit position; a value that rounds to zero prints
// without one. A value that needs more positions than the picture has is
// printed in full behind a "%" and so runs on to the right.
//
// A field on the screen never runs on: format_fitted() shows a value that
// does not fit in the next larger unit, with that unit's word.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ruk::viewer {

/// `value` in `picture`, as described above (overflow behind "%").
std::string format_picture(std::string_view picture, double value);

/// One unit a field can show its value in: value / divisor in `picture`
/// (no literal), followed by `word`.
struct FieldUnit {
  std::string_view picture;
  std::string_view word;
  double divisor;
};

/// The value in the first of `units` whose picture it fits, followed by
/// that unit's word; when none fits, the last unit's picture full of "*".
/// The units of one field share one width of picture and word, so every
/// value takes the same columns and covers whatever stood there before.
std::string format_fitted(std::span<const FieldUnit> units, double value);

}  // namespace ruk::viewer
