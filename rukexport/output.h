// A document being written: to standard output, or to the temporary file
// of an output file. Writes are gathered and every one is checked; a
// failure names the file.
#pragma once

#include <string>
#include <string_view>

namespace ruk::exporter {

class Output {
 public:
  /// Writes to `fd` (not owned); `name` is what a failure names.
  Output(int fd, std::string name);

  void write(std::string_view text);
  /// Everything gathered written to the descriptor.
  void flush();

 private:
  int fd_;
  std::string name_;
  std::string pending_;
};

}  // namespace ruk::exporter
