// The files a caller has tagged for download, kept across areas and
// screens for the whole run, and the tag panel that sums them up.
#pragma once

#include <string>
#include <vector>

#include "compiled_listing.h"
#include "screen.h"

namespace ruk::viewer {

struct TaggedFile {
  long area = 0;
  long record = 0;        // in the area's compiled listing
  std::string name;       // the entry's name, trailing blanks removed
  long kilobytes = 0;     // the size text's K, as the totals count it
  std::string area_name;  // trimmed, for the tagged list
};

class TagList {
 public:
  /// Tags the entry `r` (record `record` of `area`), or untags it when it
  /// is tagged; true when it is tagged now. A filler or continuation record
  /// is never tagged (false, nothing changes).
  bool toggle(long area, long record, const FileRecord& r, std::string_view area_name);
  bool contains(long area, long record) const;
  void remove(long area, long record);
  const std::vector<TaggedFile>& files() const { return files_; }
  long count() const { return static_cast<long>(files_.size()); }
  long total_kilobytes() const;

 private:
  std::vector<TaggedFile> files_;  // in the order tagged
};

/// Minutes a download of `kilobytes` takes at `bps` bits a second, ten
/// bits to a byte.
double download_minutes(long kilobytes, long bps);

/// "12.5": minutes with one decimal.
std::string minutes_text(double minutes);

/// Row 25: with tags, how many, their total size and download time at
/// `bps`, and the keys that go with them, in black on cyan; without, the
/// blue background the row has everywhere else.
void draw_tag_panel(Screen& screen, const TagList& tags, long bps);

/// The mark a tagged entry shows in front of its name.
inline constexpr char kTagMark = '\xFE';

}  // namespace ruk::viewer
