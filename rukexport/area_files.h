// The files of one area, read from its compiled listing in record order, a
// file at a time: an entry with the continuation records under it and,
// where the board keeps it, its full data (full_data.h). Filler records,
// and continuation records before the first entry (they continue
// nothing), are no file. Memory holds one file, however long the area.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "compiled_listing.h"
#include "entry.h"
#include "file_identity.h"
#include "full_data_file.h"

namespace ruk::exporter {

/// The full data files of the current directory, found in one pass at the
/// start of a run: looking for each area's missing one by name would read
/// the whole directory once per area.
class FullDataNames {
 public:
  /// The names in the directory now that end in ".full" (in any case).
  static FullDataNames read();
  /// True when `name` ("Dir5a.full") is among them, in any case.
  bool has(const std::string& name) const;

 private:
  std::set<std::string> folded_;
};

class AreaFiles {
 public:
  /// The area's compiled listing, found whatever the case of its name (a
  /// missing one is an area without files), and the full data beside it
  /// where `full_data` has its file (one put there since is seen at the
  /// next run, by its identity).
  AreaFiles(long area, const FullDataNames& full_data);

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
  std::optional<FullDataReader> details_;  // none where there is no file
  long at_ = 1;                            // the next record to read
};

}  // namespace ruk::exporter
