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
#pragma once

#include <string>
#include <string_view>

namespace ruk::viewer {

std::string format_picture(std::string_view picture, double value);

}  // namespace ruk::viewer
