// The description a caller types for an upload whose archive carries none:
// up to the listing's lines of the description column's width, typed in
// the door's code page, with Backspace; Enter ends a line, Enter on an
// empty line (or Esc) ends the description.
#pragma once

#include <string>
#include <vector>

#include "console.h"

namespace ruk::viewer {

/// The width of a typed line: the listing's description column.
inline constexpr std::size_t kTypedWidth = 45;

/// The lines typed for the file listed as `name`, at most `max_lines`;
/// empty when the caller typed none. The screen is as it was after.
std::vector<std::string> type_description(Console& console, const std::string& name,
                                          std::size_t max_lines);

}  // namespace ruk::viewer
