// What the viewer keeps for the whole run, owned by its driver and passed by
// reference to every screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "area_list.h"
#include "compiled_listing.h"
#include "tags.h"

namespace ruk::viewer {

struct DoorCaller;

inline constexpr const char* kVersion = "1.25";
// The title, followed at once by kVersion wherever it is shown.
inline constexpr const char* kTitle = "RUK Rukanda-Pageview v";
// The maker's notice line: row 4 of the banner screen, row 3 of the browser.
inline constexpr const char* kMakerNotice = "(C) 1993 by the Rukanda Data Maker";

struct ViewerState {
  explicit ViewerState(AreaList list) : area_list(std::move(list)) {}

  // The area the picker highlights and the browser shows; 1 at start, kept
  // when a file list is left.
  long current_area = 1;
  // Open read-only for the whole run.
  AreaList area_list;
  // True while the browser shows the date column; the banner screen sets it.
  bool date_display = true;
  // Set by the date toggle; the next page drawn with dates restores the
  // column separators.
  bool separator_restore = false;
  // The last search text, in upper case; kept across areas.
  std::string search_text;

  // The picker's area name table: entry k + 4 is the centred name of area k,
  // entries 1-4 and the six behind the last area are blank (entry 0 unused).
  std::vector<std::string> area_names;
  // The whole records of the area list at the last loading; the picker's
  // areas are 1 to area_count.
  long area_count = 0;
  // Records read since the last progress mark; carried between loadings.
  long record_counter = 0;

  // Set by the search over all areas: the record of current_area's listing
  // the browser highlights when it opens the area (0: the first).
  long open_at_record = 0;
  // The listing of current_area as the screen that chose the area opened
  // it, for the browser to read that same file; empty otherwise (the
  // browser then opens it).
  std::optional<CompiledListing> opened_listing;
  // The files tagged for download, across areas.
  TagList tags;
  // The caller's speed in bits a second, for the tagged files' download
  // time: the dropfile's baud rate in a door, else 19200.
  long caller_bps = 19200;
  // In door mode: the caller, who may download; null on a terminal. A
  // caller is never shown a data file through a link that leads out of
  // the data directory.
  const DoorCaller* door_caller = nullptr;
};

}  // namespace ruk::viewer
