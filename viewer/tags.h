// The files a caller has tagged for download, kept across areas and
// screens for the whole run, and the tag panel that sums them up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compiled_listing.h"
#include "full_data.h"
#include "screen.h"

namespace ruk::viewer {

struct TaggedFile {
  long area = 0;
  long record = 0;                   // in the area's compiled listing
  std::string name;                  // the entry's name, trailing blanks removed
  std::uint64_t bytes = 0;           // its size, as file_bytes() gives it
  std::string area_name;             // trimmed, for the tagged list
  std::uint64_t download_bytes = 0;  // its download time's, download_bytes()
};

class TagList {
 public:
  /// Tags the entry `r` (record `record` of `area`, with its full data), or
  /// untags it when it is tagged; true when it is tagged now. A filler or
  /// continuation record is never tagged (false, nothing changes).
  bool toggle(long area, long record, const FileRecord& r, const FullData& full,
              std::string_view area_name);
  bool contains(long area, long record) const;
  void remove(long area, long record);
  const std::vector<TaggedFile>& files() const { return files_; }
  long count() const { return static_cast<long>(files_.size()); }
  std::uint64_t total_bytes() const;
  std::uint64_t total_download_bytes() const;

 private:
  std::vector<TaggedFile> files_;  // in the order tagged
};

/// Row 25: with tags, how many, their total size and download time at
/// `bps` (figures.h: "5.1G", "6.5 day"), and the keys that go with them,
/// within the 80 columns, in black on cyan; without, the blue background
/// the row has everywhere else.
void draw_tag_panel(Screen& screen, const TagList& tags, long bps);

/// The mark a tagged entry shows in front of its name.
inline constexpr char kTagMark = '\xFE';

}  // namespace ruk::viewer
