#include "archive_description.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <memory>

#include "description_files.h"
#include "regular_file.h"

namespace ruk::scan {

namespace {

using Outcome = ArchiveDescription::Outcome;

struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};
using ArchiveHandle = std::unique_ptr<archive, ArchiveCloser>;

// The archive's descriptor, closed when the read is done (libarchive never
// closes a descriptor it was given).
struct FileDescriptor {
  int fd = -1;
  ~FileDescriptor() {
    if (fd >= 0) (void)::close(fd);  // read-only: nothing to lose
  }
};

// Also a bound on the headers read: a central directory of millions of
// entries is no upload's.
constexpr long kMaxEntries = 100000;

bool is_description_entry(const char* path) {
  if (path == nullptr) return false;
  std::string_view name(path);
  while (name.substr(0, 2) == "./") name.remove_prefix(2);
  const std::string folded = folded_name(name);
  return folded == "file_id.diz" || folded == "desc.sdi";
}

ArchiveDescription unreadable(archive* a, std::string_view what) {
  ArchiveDescription d;
  d.outcome = Outcome::kUnreadable;
  d.problem = std::string(what);
  const char* why = a != nullptr ? archive_error_string(a) : nullptr;
  if (why != nullptr && *why != '\0') d.problem += std::string(": ") + why;
  return d;
}

// At most kMaxDescriptionBytes + 1 bytes of the current entry's data, so
// that a larger entry shows itself.
ArchiveDescription read_entry(archive* a, archive_entry* entry) {
  if (archive_entry_is_encrypted(entry)) return unreadable(nullptr, "its description is encrypted");
  ArchiveDescription d;
  std::array<char, 16384> buffer;
  while (d.text.size() <= kMaxDescriptionBytes) {
    const la_ssize_t n = archive_read_data(a, buffer.data(), buffer.size());
    if (n < 0) return unreadable(a, "its description cannot be read");
    if (n == 0) break;
    d.text.append(buffer.data(), static_cast<std::size_t>(n));
  }
  if (d.text.size() > kMaxDescriptionBytes)
    return unreadable(nullptr, "its description is larger than 64 KB");
  d.outcome = Outcome::kFound;
  return d;
}

// Passes over the current entry's data in a compressed stream, where the
// passing costs unpacking; false once kMaxPassedOver bytes were passed over
// in all.
bool pass_over(archive* a, long long& passed_over) {
  std::array<char, 65536> buffer;
  for (;;) {
    const la_ssize_t n = archive_read_data(a, buffer.data(), buffer.size());
    if (n <= 0) return true;  // the next header reports a broken stream
    passed_over += n;
    if (passed_over > kMaxPassedOver) return false;
  }
}

}  // namespace

bool has_archive_extension(std::string_view name) {
  static constexpr std::string_view kExtensions[] = {
      "zip",  "7z",  "lha", "lzh", "rar",  "cab", "tar", "tgz", "taz",  "tbz",
      "tbz2", "tb2", "txz", "tlz", "tzst", "gz",  "bz2", "xz",  "lzma", "zst"};
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string extension = folded_name(name.substr(dot + 1));
  for (std::string_view known : kExtensions)
    if (extension == known) return true;
  return false;
}

ArchiveDescription read_archive_description(int dir_fd, const FoundFile& file) {
  struct stat st {};
  std::string refusal;
  const FileDescriptor fd{open_regular_in(dir_fd, file.name, st, refusal)};
  if (fd.fd < 0) return unreadable(nullptr, refusal);
  if (st.st_dev != file.device || st.st_ino != file.inode)
    return unreadable(nullptr, "replaced by another file during the scan");
  // Freed before the descriptor is closed: the reader holds no copy of it.
  const ArchiveHandle handle(archive_read_new());
  archive* a = handle.get();
  if (a == nullptr) return unreadable(nullptr, "out of memory for the archive reader");
  archive_read_support_filter_all(a);
  archive_read_support_format_all(a);
  if (archive_read_open_fd(a, fd.fd, 16384) != ARCHIVE_OK)
    return unreadable(a, "not a readable archive");
  // Passing over an entry in a compressed stream costs unpacking it.
  const bool compressed_stream = archive_filter_count(a) > 1;
  long long passed_over = 0;
  archive_entry* entry = nullptr;
  for (long entries = 0; entries < kMaxEntries; ++entries) {
    const int r = archive_read_next_header(a, &entry);
    if (r == ARCHIVE_EOF) return {};
    if (r < ARCHIVE_WARN) return unreadable(a, "broken archive");
    if (is_description_entry(archive_entry_pathname(entry))) return read_entry(a, entry);
    if (compressed_stream && !pass_over(a, passed_over))
      return unreadable(nullptr, "no description in its first 64 MB");
  }
  return unreadable(nullptr, "more than 100000 entries");
}

}  // namespace ruk::scan
