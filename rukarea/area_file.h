// The area list file of the current directory, read whole and replaced
// whole.
#pragma once

#include <string>

#include "area_table.h"

namespace ruk::area {

struct AreaFile {
  // "Arealist.Dat" found without regard to case, or that spelling when the
  // directory holds none (then `exists` is false and the table empty).
  std::string path;
  bool exists = false;
  AreaTable table{""};
};

// Refuses a directory or other non-regular file of that name.
AreaFile read_area_file();

// Writes the table to a temporary file beside the list and renames it over
// the list: a reader sees the old list or the new one. A failure leaves
// the old list as it was.
void write_area_file(const AreaFile& file);

}  // namespace ruk::area
