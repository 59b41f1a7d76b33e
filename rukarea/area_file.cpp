#include "area_file.h"

#include "atomic_file.h"
#include "file_bytes.h"
#include "file_names.h"

namespace ruk::area {

AreaFile read_area_file() {
  AreaFile file;
  file.path = find_ignoring_case(std::string(kAreaListName)).value_or(std::string(kAreaListName));
  if (auto bytes = read_file_bytes(file.path)) {
    file.exists = true;
    file.table = AreaTable(std::move(*bytes));
  }
  return file;
}

void write_area_file(const AreaFile& file) {
  // The pass over the directory removes the temporaries that killed runs
  // (of rukarea or of a compiler) left behind.
  const DataFileNames sweep;
  replace_file_atomically(file.path, file.table.bytes());
}

}  // namespace ruk::area
