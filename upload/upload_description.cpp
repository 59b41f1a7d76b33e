/*
 * Fetches the description inside an uploaded archive, testing the name, then the file's type, then
 * the archive's contents, and gives no lines as soon as one of these fails.
 */
#include "upload_description.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "archive_description.h"
#include "description_text.h"

namespace ruk::upload {

std::vector<std::string> carried_description(int dir_fd, const std::string& name) {
  if (!scan::has_archive_extension(name)) return {};
  struct stat st {};
  // A symbolic link is not followed and so fails the regular-file test, whatever it points to.
  if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
    return {};
  scan::FoundFile file{name,        name,      static_cast<std::uint64_t>(st.st_size),
                       st.st_mtime, st.st_dev, st.st_ino};
  const scan::ArchiveDescription d = scan::read_archive_description(dir_fd, file);
  if (d.outcome != scan::ArchiveDescription::Outcome::kFound) return {};
  return scan::clean_description(d.text);
}

}  // namespace ruk::upload
