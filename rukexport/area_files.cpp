#include "area_files.h"

#include <sys/stat.h>

#include "file_names.h"
#include "full_data.h"
#include "record_text.h"

namespace ruk::exporter {

namespace {

// The full data file beside `listing` as it stands, zeros where there is
// none. Looked at before the reader opens it: a file replaced in between
// shows as changed at the next run, never as the one that was read.
FileIdentity identity_beside(const CompiledListing& listing) {
  const auto found = find_ignoring_case(full_data_name(listing.path()));
  struct stat st {};
  if (!found || ::stat(found->c_str(), &st) != 0) return {};
  return identity_of(st);
}

}  // namespace

AreaFiles::AreaFiles(long area)
    : listing_(CompiledListing::open_read_only(area)),
      details_identity_(identity_beside(listing_)),
      details_(FullDataReader::open_beside(listing_)) {}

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
      if (!is_continuation(c) || is_filler(c)) break;
      entry.more.push_back(field_text(c.description));
      ++at_;
    }
    entry.details = details_.read(k, r);
    return true;
  }
  return false;
}

}  // namespace ruk::exporter
