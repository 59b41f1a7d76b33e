// What the browser keeps while one area is open. Made on entry, dropped on
// Esc; what lives longer (search text, date flag) is in ViewerState.
#pragma once

#include <cstdint>

#include "compiled_listing.h"
#include "entries.h"
#include "full_data_file.h"
#include "real_records.h"

namespace ruk::viewer {

struct BrowserState {
  explicit BrowserState(CompiledListing l)
      : listing(std::move(l)), full(FullDataReader::open_beside(listing)) {}

  CompiledListing listing;
  // The full data beside it: each record's size in bytes, where known.
  FullDataReader full;
  // R: whole records in the file, filler records included; a partial tail
  // is not a record.
  long record_count = 0;
  // N and the map from ordinals to records, from the totals pass.
  RealRecords real;
  // The file entries over the real records, from the totals pass.
  Entries entries;
  // T: the area's size, each record's bytes as figures.h takes them.
  std::uint64_t total_bytes = 0;
  // P and C, as ordinals of real records (1 to N; both 1 when N is 0); C is
  // the first record of the current entry.
  long page_start = 1;
  long current = 1;

  // The note the search panel shows until the next key (panel_note.h).
  enum class Note { kNone, kNotFound, kPrinterNotReady };
  Note note = Note::kNone;
};

}  // namespace ruk::viewer
