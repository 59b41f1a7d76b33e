// The files of one area, read from its compiled listing in record order, a
// file at a time: an entry with the continuation records under it and,
// where the board keeps it, its full data (full_data.h). Filler records,
// and continuation records before the first entry (they continue
// nothing), are no file. Memory holds one file, however long the area.
#pragma once

#include <string>

#include "compiled_listing.h"
#include "entry.h"
#include "file_identity.h"
#include "full_data_file.h"

namespace ruk::exporter {

class AreaFiles {
 public:
  /// The area's compiled listing, found whatever the case of its name (a
  /// missing one is an area without files), and the full data beside it.
  explicit AreaFiles(long area);

  /// The next file into `entry`; false after the last.
  bool next(Entry& entry);

  /// What tells the files read from those of another compile: the compiled
  /// listing's identity as opened and that of the full data file as it
  /// stood just before it was opened (so a full data file put in place
  /// after the listing shows as a change the next time).
  const FileIdentity& listing_identity() const { return listing_.identity(); }
  const FileIdentity& details_identity() const { return details_identity_; }

 private:
  CompiledListing listing_;
  FileIdentity details_identity_;
  FullDataReader details_;
  long at_ = 1;  // the next record to read
};

}  // namespace ruk::exporter
