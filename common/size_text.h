// The size text of a file record read as a number, the way the viewer
// totals an area.
#pragma once

#include <string_view>

namespace ruk {

// The whole kilobytes of a size text: blanks at both ends removed, its first
// four characters read as the longest leading number (an optional sign,
// digits, an optional point and digits), the fraction dropped by rounding
// down; 0 when it does not begin with a number.
long size_kilobytes(std::string_view size_text);

}  // namespace ruk
