// The full data of an area's files, where the board keeps it beside the
// compiled listing: sizes in bytes, full dates, the date added, full names.
//
// A board without it, and an area compiled before it was kept, export what
// the records hold: FileDetailsReader then gives empty details.
#pragma once

#include <string>

#include "entry.h"
#include "record_reader.h"

namespace ruk::exporter {

class FileDetailsReader {
 public:
  /// The full data that belongs to the compiled listing `listing`, as
  /// opened (its stamp tells the data of one compile from another's).
  FileDetailsReader(const std::string& listing_path, const FileStamp& listing);

  /// The details of the entry at record `record` (from 1).
  FileDetails details(long record);

  /// The stamp of the full data read, for telling whether it changed; a
  /// stamp of a missing file where there is none.
  const FileStamp& stamp() const { return stamp_; }

 private:
  FileStamp stamp_;
};

}  // namespace ruk::exporter
