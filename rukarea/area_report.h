// The report of `rukarea list`: one row per area of the list, then one per
// compiled listing whose area lies past the end of the list (the picker
// never shows those), as a table for people or as JSON for scripts.
#pragma once

#include <string>
#include <vector>

#include "area_table.h"
#include "listing_summary.h"
#include "name_text.h"

namespace ruk::area {

struct AreaRow {
  long number = 0;
  bool in_list = true;  // false: a compiled listing past the end of the list
  bool empty = false;   // an empty record (all zero bytes)
  std::string name;     // code page 437, trailing blanks removed
  long skip_lines = 0;
  ListingSummary listing;
  std::string files_directory;  // from rukanda.ini; "" when none is set
};

// Reads every area's compiled listing from the current directory.
std::vector<AreaRow> area_rows(const AreaTable& table);

// A table with a heading line, the names in the terminal's character set.
std::string area_table_text(const std::vector<AreaRow>& rows, Charset charset);

// {"areas": [{"area": 1, "name": "Games", ...}, ...]}, names in UTF-8.
std::string area_json(const std::vector<AreaRow>& rows);

}  // namespace ruk::area
