// The area list file of the current directory: read (at most its 32,767
// areas) and changed under the area list's lock (common/area_list.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "area_table.h"

namespace ruk::area {

struct AreaFile {
  // "Arealist.Dat" found without regard to case, or that spelling when the
  // directory holds none (then `exists` is false and the table empty).
  std::string path;
  bool exists = false;
  // The file's whole length; the table holds no more than its first
  // kMaxAreaNumber records.
  std::uint64_t length = 0;
  AreaTable table{""};
  // For import: the bytes past the last area are dropped, not kept.
  bool replaced_whole = false;
};

// The list as the last rename left it, without the lock. Refuses a
// directory or other non-regular file of that name.
AreaFile read_area_file();

// What stands to be said about a list longer than its areas: a note for
// standard error, empty for any other list.
std::string length_note(const AreaFile& file);

using Say = std::function<void(std::string_view)>;

// The one way rukarea changes the list: under its lock, reads the list as it
// stands, lets `edit` change the table and return the answer, writes the new
// list to a temporary file beside it, says the answer and renames the
// temporary over the list. An edit that refuses (a Failure) or an answer
// that cannot be said leaves the list as it was. Returns the file as
// written.
AreaFile change_area_file(const std::function<std::string(AreaFile&)>& edit, const Say& say);

}  // namespace ruk::area
