#include "area_files.h"

#include "record_text.h"

namespace ruk::exporter {

AreaFiles::AreaFiles(long area)
    : listing_(CompiledListing::open_read_only(area)),
      details_(listing_.path(), listing_.stamp()) {}

FileRecord AreaFiles::read(long k) {
  return listing_.read(k);
}

bool AreaFiles::next(Entry& entry) {
  const long count = listing_.count();
  while (at_ <= count) {
    const FileRecord r = read(at_);
    const long k = at_++;
    if (is_filler(r) || is_continuation(r)) continue;
    entry.record = k;
    entry.fields = r;
    entry.more.clear();
    while (at_ <= count) {
      const FileRecord c = read(at_);
      if (!is_continuation(c) || is_filler(c)) break;
      entry.more.push_back(field_text(c.description));
      ++at_;
    }
    entry.details = details_.details(k);
    return true;
  }
  return false;
}

}  // namespace ruk::exporter
