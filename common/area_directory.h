// An area's directory of files (rukanda.ini "[area N] files = DIR"), and the
// one rule by which an entry's name finds its file there: the door finds the
// file it sends by it, and a compile the file whose size, time and whole
// name it keeps beside the record.
//
// An entry answers to the file of exactly its name; else to the one file
// that answers to it without regard to case by its name, its short form or
// the short form listings gave it before (short_name.h, answers_to_entry()).
// Two such files make the entry ambiguous, and no file answers. Only names
// that hold no "/", no ".." and no control byte are looked for or answered
// with. A file is looked at from the directory's own descriptor without
// following a link, so what is looked at is a regular file lying directly
// in the directory.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ruk {

/// True for a name that holds no "/", no ".." and no control byte.
bool is_safe_file_name(std::string_view name);

/// The name on disk an entry answers to, or why none does.
struct FoundName {
  std::string name;     // the file's name in the directory, or
  std::string refusal;  // in words for a caller: "not in the area's directory"
};

/// The names of an area's directory, read once (a file that comes later is
/// not found: open it again to look anew), and the directory kept open
/// to open its files from.
class AreaDirectory {
 public:
  /// `directory` opened (symbolic links in its path resolved) and its names
  /// read; nullopt with `refusal` in words when it is missing or cannot be
  /// opened or read.
  static std::optional<AreaDirectory> open(const std::string& directory, std::string& refusal);

  AreaDirectory(AreaDirectory&& other) noexcept;
  AreaDirectory& operator=(AreaDirectory&& other) noexcept;
  AreaDirectory(const AreaDirectory&) = delete;
  AreaDirectory& operator=(const AreaDirectory&) = delete;
  ~AreaDirectory();

  /// The directory's path with its links resolved.
  const std::string& path() const { return path_; }
  /// The descriptor the directory is open on.
  int fd() const { return fd_; }

  /// The file the entry `entry` (its name, trailing blanks removed) answers
  /// to, by the rule above.
  FoundName find(std::string_view entry) const;

  /// find() and the status of the file that answers, looked at in the
  /// directory without following a link (fstatat, AT_SYMLINK_NOFOLLOW):
  /// nullopt when no file answers or the one that does is no regular file
  /// lying in the directory. `found` gets the name on disk. For what is
  /// known of a file; a reader of its bytes opens it (open_regular_in())
  /// and checks the descriptor.
  std::optional<struct stat> look_up(std::string_view entry, std::string& found) const;

 private:
  AreaDirectory(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  bool read_names(std::string& refusal);

  std::string path_;
  int fd_ = -1;
  // Every name, by each form it answers to, folded (a to z).
  std::unordered_map<std::string, std::vector<std::string>> by_folded_;
  std::unordered_set<std::string> exact_;
};

}  // namespace ruk
