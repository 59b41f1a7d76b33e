// A file replaced as a whole.
//
// The new content is written under a temporary name in the target's own
// directory and renamed over the target at commit(): a reader sees the old
// file or the new one, never a part of either, and one that has the old file
// open goes on reading the old content. A failure or a kill before commit()
// leaves the target exactly as it was.
//
// A temporary is named "." + the target's name + "." + a number + ".ruk-tmp"
// and is held under an exclusive flock by its writer for as long as it
// exists. One that no writer holds is left over from a killed run:
// remove_if_stale() removes it. Every program that replaces a file removes
// such leftovers once per run: the compilers and rukarea's changes of the
// area list all of those in the data directory (see file_names.h), the
// others those of the file they replace (remove_stale_temporaries_of()).
#pragma once

#include <string>
#include <string_view>

namespace ruk {

class ReplacementFile {
 public:
  // Creates the temporary for `target` (a path). A target that exists must
  // be a regular file; a symbolic link is replaced only as
  // replacement_target() allows. The new file gets the old one's permission
  // bits (and, when root replaces it, its owner and group), a new one those
  // of any newly created file. Failures are raised as numbered Failures, and
  // leave nothing behind.
  explicit ReplacementFile(const std::string& target);
  // Without commit(): the temporary is removed, the target left as it was.
  ~ReplacementFile();
  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&&) = delete;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // The temporary's descriptor, open for reading and writing; -1 after
  // commit().
  int fd() const { return fd_; }
  // The path that commit() replaces (replacement_target() of the target).
  const std::string& target() const { return target_; }
  const std::string& temporary() const { return temporary_; }

  // Flushes the temporary's content to the disk, for a file whose loss in a
  // power cut would cost more than the wait.
  void flush_to_disk();
  // Renames the temporary over the target and closes it.
  void commit();

 private:
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
};

/// The file that replacing `path` replaces: `path` itself when it is no
/// symbolic link (or does not exist); for a link, the file it leads to
/// (through further links too), which must exist and lie in the link's own
/// directory: the same directory path with the target's name. A link that
/// leads out of its directory, to nothing (dangling) or round in a loop is
/// refused with failure 75, the message naming the link and its target, so
/// that a program writing a board's directory can never be made to
/// overwrite or create a file elsewhere.
std::string replacement_target(const std::string& path);

/// True when `path` is a symbolic link that replacement_target() refuses:
/// one that leads out of its directory, to nothing or round in a loop. For
/// a reader that must not be led out of its data directory (the viewer as
/// a door).
bool link_leads_out(const std::string& path);

// `bytes` as the whole new content of `path`, replaced as above and flushed
// to the disk before the rename. On any failure the temporary file is
// removed, the old file stays as it was and a Failure says which step failed.
void replace_file_atomically(const std::string& path, std::string_view bytes);

// True for a file name (no directory part) of the temporaries' pattern.
bool is_temporary_name(std::string_view name);

// Removes the temporary `path` when no writer holds it; true when removed.
// Anything that is not an unheld temporary regular file is left alone.
bool remove_if_stale(const std::string& path);

/// Removes what runs killed while replacing `target` left beside it: every
/// temporary of `target`'s name (its pattern above, the name in any case)
/// in `target`'s directory that no writer holds (remove_if_stale()); for a
/// link, those of the file it leads to (replacement_target()). For a
/// program that replaces `target`, once per run, before it does; a
/// directory that cannot be read is left alone (the replacement then says
/// what is wrong with it).
void remove_stale_temporaries_of(const std::string& target);

}  // namespace ruk
