// What a rukscan run is asked to do, as its command line says.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ruk::scan {

enum class Order { name, date, size };

struct ScanOptions {
  std::vector<std::string> directories;  // one at least
  std::string update;                    // LISTING to update; "" writes a new listing
  Order order = Order::name;
  bool order_given = false;  // --sort stood on the command line
  bool recursive = false;
  bool check = false;    // write nothing, report
  bool strict = false;   // status 3 after warnings
  bool verbose = false;  // the report names the files passed over
  int max_lines = 10;    // description lines of an entry, its own line included
  /// Descriptions given for new files, by their names on disk, taken where
  /// the file's archive, DESCRIPT.ION and FILES.BBS give none: the lines
  /// a caller typed at the door for an upload (cleaned, not yet wrapped).
  std::map<std::string, std::vector<std::string>> given;
};

}  // namespace ruk::scan
