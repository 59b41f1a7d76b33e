#include "wildcat_line.h"

#include <algorithm>
#include <cstring>

namespace ruk {

std::optional<std::string_view> wildcat_marker_title(std::string_view line) {
  // A marker needs an asterisk within the first 11 columns; most lines have
  // none, and are known to be no marker after one short search.
  if (!std::memchr(line.data(), '*', std::min<std::size_t>(line.size(), 11))) return std::nullopt;
  // The marker test is made before each name character is taken: the name
  // read so far ends with "**** ". The character that revealed it, at
  // column `end` + 1 or the line end, begins the title.
  for (std::size_t end = 5; end <= 11 && end <= line.size(); ++end) {
    if (line.compare(end - 5, 5, std::string_view("**** ", 5)) == 0) return line.substr(end);
  }
  return std::nullopt;
}

}  // namespace ruk
