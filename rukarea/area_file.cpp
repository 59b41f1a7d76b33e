/*
 * Turns the area list's bytes into a table and back. Reading needs no lock; a change runs inside
 * update_area_list(), whose first callback edits the list and whose second says the answer the
 * first one left. Both therefore share `answer`, which has to outlive the call.
 */
#include "area_file.h"

#include "area_list.h"
#include "file_names.h"

namespace ruk::area {
namespace {

AreaFile from_bytes(AreaListBytes&& list) {
  AreaFile file;
  file.path = std::move(list.path);
  file.exists = list.exists;
  file.length = list.length;
  file.table = AreaTable(std::move(list.bytes));
  return file;
}

}  // namespace

AreaFile read_area_file() {
  return from_bytes(read_area_list_bytes());
}

std::string length_note(const AreaFile& file) {
  if (file.length <= kAreaListBytesRead) return "";
  return "rukarea: warning: " + file.path + " is " + std::to_string(file.length) +
         " bytes long, longer than the " + std::to_string(kMaxAreaNumber) +
         " areas a list can hold; only those are read, the rest is never shown\n";
}

AreaFile change_area_file(const std::function<std::string(AreaFile&)>& edit, const Say& say) {
  // The pass over the directory removes the temporaries that killed runs
  // (of rukarea or of a compiler) left behind.
  { const DataFileNames sweep; }
  AreaFile result;
  std::string answer;
  AreaListLock lock;
  update_area_list(
      lock,
      [&](AreaListBytes& list) {
        // Moves the path and bytes out of `list`, so the lines after the edit must fill it again.
        AreaFile file = from_bytes(std::move(list));
        answer = edit(file);
        list.path = file.path;
        list.exists = file.exists;
        list.length = file.length;
        list.bytes = file.table.bytes();
        list.keep_rest = !file.replaced_whole;
        // Comes last, because the move empties the `file` that the lines above still read.
        result = std::move(file);
        return true;
      },
      [&] { say(answer); });
  return result;
}

}  // namespace ruk::area
