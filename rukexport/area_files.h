// The files of one area, read from its compiled listing in record order, a
// file at a time: an entry with the continuation records under it. Filler
// records, and continuation records before the first entry (they continue
// nothing), are no file. Memory holds one file, however long the area.
#pragma once

#include <optional>
#include <string>

#include "compiled_listing.h"
#include "entry.h"
#include "file_details.h"

namespace ruk::exporter {

class AreaFiles {
 public:
  /// The area's compiled listing, found whatever the case of its name; a
  /// missing one is an area without files.
  explicit AreaFiles(long area);

  /// The next file into `entry`; false after the last.
  bool next(Entry& entry);

  /// The compiled listing as it was opened, and the full data read with it.
  const FileStamp& listing_stamp() const { return listing_.stamp(); }
  const FileStamp& details_stamp() const { return details_.stamp(); }
  const std::string& path() const { return listing_.path(); }

 private:
  FileRecord read(long k);

  CompiledListing listing_;
  FileDetailsReader details_;
  long at_ = 1;  // the next record to read
};

}  // namespace ruk::exporter
