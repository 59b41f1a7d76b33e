/*
 * Turns one tagged file into an open descriptor ready to send, or into a refusal that starts with
 * the file's name. check_download() goes from the tag to the current listing, then to the area's
 * directory and the file itself, and the first test that fails ends it.
 */
#include "download_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "area_directory.h"
#include "compiled_listing.h"
#include "fixed_text.h"

namespace ruk::viewer {

namespace {

// The entry's record as its listing holds it now; an area that can no
// longer be read lists nothing.
bool still_listed(const TaggedFile& tag) {
  std::string refusal;
  std::optional<CompiledListing> listing = CompiledListing::open_if_readable(tag.area, refusal);
  // The record number dates from the tagging, so it is checked against the present count before
  // the read: a listing now 10 records long refuses a tag for record 12.
  if (!listing || tag.record > listing->count()) return false;
  const FileRecord r = listing->read(tag.record);
  return !is_filler(r) && !is_continuation(r) && trim_right(view(r.filename)) == tag.name;
}

}  // namespace

std::variant<FileToSend, std::string> check_download(const BoardConfig& config,
                                                     const TaggedFile& tag) {
  const std::string who = tag.name + ": ";
  if (!is_safe_file_name(tag.name)) return who + "not a name a file can be sent by";
  const auto dir = config.file_directories.find(tag.area);
  if (dir == config.file_directories.end()) return who + "its area has no download directory";
  if (!still_listed(tag)) return who + "no longer listed in its area";
  std::string refusal;
  const std::optional<AreaDirectory> directory = AreaDirectory::open(dir->second, refusal);
  if (!directory) return who + refusal;
  const FoundName found = directory->find(tag.name);
  if (!found.refusal.empty()) return who + found.refusal;
  const std::string& name = found.name;
  UniqueFd file(::openat(directory->fd(), name.c_str(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!file) return who + (errno == ELOOP ? "a link, which is never followed" : "cannot be opened");
  struct stat st {};
  // The type is asked of the open descriptor, not of the name, so a rename in between cannot swap
  // the file; the size comes from the same call.
  if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return who + "not a regular file";
  return FileToSend{tag, name, std::move(file), static_cast<long long>(st.st_size)};
}

}  // namespace ruk::viewer
