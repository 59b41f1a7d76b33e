// The line printer LPT1.
//
// LPT1 is the path in the environment setting RUK_PRINTER, /dev/lp0 when it
// is not set. Each line is appended, ended by CR LF, in one write: the path is
// opened for appending per line (created when RUK_PRINTER names a file that
// does not exist yet) and closed again. A path that cannot be opened or
// written raises failure 25 (device fault), 24 when the system says timeout
// and 27 when it says no space.
#pragma once

#include <string>
#include <string_view>

namespace ruk {

class Printer {
 public:
  // The LPT1 path from the environment.
  Printer();
  explicit Printer(std::string path, bool create_missing);

  void print_line(std::string_view text);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool create_missing_;
};

}  // namespace ruk
