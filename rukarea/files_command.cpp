/*
 * Sets an area's download directory in the board's configuration text and reads those settings
 * back for the area listing. A change is checked, then read, edited and written to a temporary
 * file under one lock; the commit comes last, so a refusal or failed write before it leaves the
 * old configuration standing. The reading side takes no lock here and turns a configuration error
 * into a refusal.
 */
#include "files_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "area_list.h"
#include "atomic_file.h"
#include "board_config.h"
#include "failure.h"
#include "fd_write.h"
#include "file_bytes.h"
#include "numbers.h"
#include "refusal.h"

namespace ruk::area {

namespace {

BoardConfig read_config_or_refuse() {
  try {
    return read_board_config();
  } catch (const BoardConfigError& e) {
    refuse(e.what());
  }
}

}  // namespace

CommandOutput set_area_files(const std::string& area_text, const std::string& directory,
                             const Say& say) {
  const long n = parse_area_number(area_text);
  if (const std::string why = unfit_directory_value(directory); !why.empty()) refuse(why);
  // Read, changed and replaced under the data directory's lock (the area
  // list's, area_list.h), so that two commands at once both keep their
  // change; the lock goes when `lock` does.
  AreaListLock lock;
  lock.lock();
  const std::string path = find_board_config().value_or(std::string(kBoardConfigName));
  // No file gives empty text, which goes through the same check and edit as any other.
  const std::string old_text = read_file_bytes(path, kLongestBoardConfig).value_or("");
  // Parsed only for the exception: the edit below must not be laid over text that cannot be read.
  try {
    (void)parse_board_config(path, old_text);
  } catch (const BoardConfigError& e) {
    refuse(std::string(e.what()) + "; mend it first, nothing was written");
  }
  const std::string new_text = with_area_directory(old_text, n, directory);
  remove_stale_temporaries_of(path);
  ReplacementFile file(path);
  if (!write_all(file.fd(), new_text)) fail_errno(errno, "write " + file.temporary(), path);
  file.flush_to_disk();
  say("Area " + std::to_string(n) + ": callers download its files from " + directory + " (" + path +
      ").\n");
  file.commit();

  CommandOutput o;
  struct stat st {};
  if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    o.notes = "rukarea: note: " + directory + " is no directory (yet): downloads from area " +
              std::to_string(n) + " are refused until it is\n";
  return o;
}

std::map<long, std::string> configured_directories() {
  return read_config_or_refuse().file_directories;
}

std::string file_directories_text() {
  const std::map<long, std::string> dirs = configured_directories();
  if (dirs.empty()) return "";
  std::string out = "\n Area  Files callers download (" +
                    find_board_config().value_or(std::string(kBoardConfigName)) + ")\n";
  for (const auto& [n, dir] : dirs) {
    const std::string number = std::to_string(n);
    // Right-aligns the number in five columns: 12 gets three blanks. The min keeps the unsigned
    // subtraction from wrapping for a longer number.
    out +=
        std::string(5 - std::min<std::size_t>(5, number.size()), ' ') + number + "  " + dir + "\n";
  }
  return out;
}

}  // namespace ruk::area
