#include "record_printer.h"

#include "fixed_text.h"
#include "size_text.h"

namespace ruk::viewer {

std::string printed_line(const FileRecord& r) {
  std::string line;
  line.reserve(82);
  line += view(r.filename);
  line += ' ';
  line += trim_right(view(r.size_text));
  line += size_unit(view(r.size_text), r.dl_factor) != 0 ? " " : "K ";
  line += view(r.date);
  line += ' ';
  line += view(r.description);
  return line;
}

bool print_record(Printer& printer, const FileRecord& r) {
  return printer.print_line(printed_line(r));
}

}  // namespace ruk::viewer
