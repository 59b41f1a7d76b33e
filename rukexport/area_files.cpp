/*
 * Walks an area's compiled listing and hands out one file entry per call, joined with its
 * continuation lines and full data. The directory is scanned once into a set of folded names, and
 * each area asks that set before it looks on disk for its full data file.
 */
#include "area_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "failure.h"
#include "file_names.h"
#include "full_data.h"
#include "record_text.h"

namespace ruk::exporter {

namespace {

std::string folded(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// An inode of 0 stands for no listing, and full data without a listing is not used.
bool has_full_data(const CompiledListing& listing, const FullDataNames& names) {
  return listing.identity().inode != 0 && names.has(full_data_name(listing.path()));
}

// The full data file beside `listing` as it stands, zeros where there is
// none. Looked at before the reader opens it: a file replaced in between
// shows as changed at the next run, never as the one that was read.
FileIdentity identity_beside(const CompiledListing& listing, const FullDataNames& names) {
  if (!has_full_data(listing, names)) return {};
  const auto found = find_ignoring_case(full_data_name(listing.path()));
  struct stat st {};
  if (!found || ::stat(found->c_str(), &st) != 0) return {};
  return identity_of(st);
}

}  // namespace

FullDataNames FullDataNames::read() {
  FullDataNames names;
  DIR* d = ::opendir(".");
  if (d == nullptr) fail_errno(errno, "read the data directory", ".");
  static constexpr std::string_view kSuffix = kFullDataSuffix;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = folded(e->d_name);
    // Strictly longer, so a file named just ".full" does not count.
    if (name.size() > kSuffix.size() && name.ends_with(kSuffix)) names.folded_.insert(name);
  }
  ::closedir(d);
  return names;
}

bool FullDataNames::has(const std::string& name) const {
  return folded_.count(folded(name)) != 0;
}

// Members are initialised in the order the class declares them: the identity needs the open
// listing, and the body opens the reader last.
AreaFiles::AreaFiles(long area, const FullDataNames& full_data)
    : listing_(CompiledListing::open_read_only(area)),
      details_identity_(identity_beside(listing_, full_data)) {
  if (has_full_data(listing_, full_data)) details_ = FullDataReader::open_beside(listing_);
}

bool AreaFiles::next(Entry& entry) {
  const long count = listing_.count();
  while (at_ <= count) {
    const FileRecord r = listing_.read(at_);
    const long k = at_++;
    if (is_filler(r) || is_continuation(r)) continue;
    entry.record = k;
    entry.fields = r;
    entry.more.clear();
    while (at_ <= count) {
      const FileRecord c = listing_.read(at_);
      // The record that ends the run is left for the next call: with an entry at 1, continuations
      // at 2 and 3 and an entry at 4, this call returns record 1 with two further lines and leaves
      // at_ at 4.
      if (!is_continuation(c) || is_filler(c)) break;
      entry.more.push_back(field_text(c.description));
      ++at_;
    }
    entry.details = details_ ? details_->read(k, r) : FullData{};
    return true;
  }
  return false;
}

}  // namespace ruk::exporter
