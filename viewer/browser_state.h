// What the browser keeps while one area is open. Made on entry, dropped on
// Esc; what lives longer (search text, date flag) is in ViewerState.
#pragma once

#include "compiled_listing.h"
#include "entries.h"
#include "real_records.h"

namespace ruk::viewer {

struct BrowserState {
  explicit BrowserState(CompiledListing l) : listing(std::move(l)) {}

  CompiledListing listing;
  // R: whole records in the file, filler records included; a partial tail
  // is not a record.
  long record_count = 0;
  // N and the map from ordinals to records, from the totals pass.
  RealRecords real;
  // The file entries over the real records, from the totals pass.
  Entries entries;
  // T: the sum of the size texts, in kilobytes.
  long total_kb = 0;
  // P and C, as ordinals of real records (1 to N; both 1 when N is 0); C is
  // the first record of the current entry.
  long page_start = 1;
  long current = 1;

  // The note the search panel shows until the next key (panel_note.h).
  enum class Note { kNone, kNotFound, kPrinterNotReady };
  Note note = Note::kNone;
};

}  // namespace ruk::viewer
