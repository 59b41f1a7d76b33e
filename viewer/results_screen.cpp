/*
 * Draws and drives one table screen that serves three lists: the hits of a text search, the files
 * new since a date, and the tagged files. Each run function sets up a ListScreen with its frame
 * and hits, then hands it to run_list, which redraws the page before every key. A hit holds just
 * an area and a record number; the texts are read through Records as a page is drawn. Tags and the
 * picked entry live in ViewerState, so a tag set in one list shows in the others, and a true
 * return leaves the picked area's listing open there.
 */
#include "results_screen.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "all_search.h"
#include "area_entry.h"
#include "caller_session.h"
#include "compiled_listing.h"
#include "download.h"
#include "figures.h"
#include "fixed_text.h"
#include "full_data_file.h"
#include "keys.h"
#include "list_moves.h"
#include "message_box.h"
#include "new_files.h"
#include "scan_date.h"
#include "screen_routines.h"
#include "search.h"
#include "tags.h"

namespace ruk::viewer {

namespace {

// The table: frame rows 7 and 21, thirteen lines in rows 8 to 20.
constexpr int kTopRow = 7, kFirstRow = 8, kBottomRow = 21;
constexpr long kPage = kBottomRow - kFirstRow;
// Cells: area 3-20, mark and name 22-35, size 37-42, description 44-78,
// separators in 21, 36 and 43, the frame in 2 and 79.
constexpr int kAreaCol = 3, kNameCol = 22, kSizeCol = 37, kDescriptionCol = 44;
constexpr int kFrameFg = 8, kFrameBg = 7, kLineFg = 1, kLineBg = 7, kHighFg = 7, kHighBg = 1;
constexpr int kPanelFg = 15, kPanelBg = 4;
constexpr int kTextRow = 5, kTextCol = 23, kTextMax = 20;
constexpr int kCountRow = 5;

// Selects the heading, the key line, the place of the count and which of the keys F2, N and F6
// work; the key loop and the table are the same for all three.
enum class ListKind { kResults, kTagged, kNew };

// The date field of the new-files scan: MM/DD/YYYY at most.
constexpr int kDateMax = 10, kDateCol = 39;

// Gives exactly `width` characters, so that a text written over a longer one leaves nothing of it
// on the screen.
std::string cut(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(width, text.size())));
  out.resize(width, ' ');
  return out;
}

std::string times(int n, char c) {
  return std::string(static_cast<std::size_t>(n), c);
}

// A table cell: a blank, then `text` cut or padded to `width`.
std::string cell_text(std::string_view text, std::size_t width) {
  std::string out(1, ' ');
  out += cut(text, width);
  return out;
}

// One full table line of 78 characters, columns 2 to 79: 1 + 18 + 1 + 14 + 1 + 6 + 1 + 35 + 1. The
// fill counts must agree with the column constants above, or the separators drawn here no longer
// meet the cells that draw_line writes between them.
std::string table_row(char left, char fill, char junction, char right) {
  return left + times(18, fill) + junction + times(14, fill) + junction + times(6, fill) +
         junction + times(35, fill) + right;
}

// A record a line shows, with its full data.
struct Shown {
  FileRecord record;
  FullData full;
};

// Reads the records the lines show, keeping the last area's listing and
// its full data open. An area that can no longer be read shows blank lines.
class Records {
 public:
  // Reopens only when the area changes, so neighbouring lines of one area share the open files.
  // The tagged list is in the order tagged, so there two areas that alternate are reopened line by
  // line.
  Shown read(long area, long record) {
    if (area != area_) {
      std::string refusal;
      // The full data is dropped before the listing is replaced, so it never outlives the listing
      // it was opened beside.
      full_.reset();
      listing_ = CompiledListing::open_if_readable(area, refusal);
      if (listing_) full_.emplace(FullDataReader::open_beside(*listing_));
      // Set even when the listing could not be opened: further lines of that area then come out
      // blank without another try, until a different area has been read in between.
      area_ = area;
    }
    if (!listing_) return {blank_file_record(), {}};
    const FileRecord r = listing_->read(record);
    return {r, full_->read(record, r)};
  }

 private:
  long area_ = 0;
  std::optional<CompiledListing> listing_;
  std::optional<FullDataReader> full_;
};

// What one list keeps between keys. Positions in `at` count from 1, so hit i is hits[i - 1]. In
// the new-files list `text` holds the typed date instead of a search text, and run_list needs it
// to refill the field after the tagged list has covered the screen.
struct ListScreen {
  ListKind kind;
  std::vector<AreaHit> hits;
  ListPosition at;
  std::string text;  // the search text, as typed
  bool stopped = false;
  Records records;
};

void draw_frame(Screen& s, ListKind kind) {
  PaintBackground(s);
  s.put_text(2, 2, times(78, ' '), 0, 2);
  s.put_text(3, 2, times(78, ' '), 0, 2);
  const std::string title = std::string(kTitle) + kVersion;
  s.put_text(2, 29, title, 0, 2);
  const std::string heading = kind == ListKind::kResults ? "Files found in all areas"
                              : kind == ListKind::kNew   ? "New files in all areas"
                                                         : "Files tagged for download";
  // Centred on the 80 columns: a heading of 24 characters starts at 41 - 12 = 29 and ends in
  // column 52.
  s.put_text(3, static_cast<int>(41 - heading.size() / 2), heading, 0, 2);
  s.put_text(5, 7, times(68, ' '), kPanelFg, kPanelBg);
  if (kind == ListKind::kResults) {
    // The label has 14 characters from column 9, so its bracket stands in column 22 and the field
    // begins at kTextCol, 23. The date label below has 30, which puts its field at kDateCol, 39. A
    // change of wording must move these constants too.
    s.put_text(kTextRow, 9, "Search Text: [" + times(kTextMax, ' ') + "]", 7, kPanelBg);
    s.put_text(kCountRow, 48, "Found [      ]", 7, kPanelBg);
  } else if (kind == ListKind::kNew) {
    s.put_text(kTextRow, 9, "New since (MM/DD/YY or all): [" + times(kDateMax, ' ') + "]", 7,
               kPanelBg);
    s.put_text(kCountRow, 55, "Found [      ]", 7, kPanelBg);
  } else {
    s.put_text(kCountRow, 9, "Tagged [      ]", 7, kPanelBg);
  }
  s.put_text(kTopRow, 2, table_row('\xC9', '\xCD', '\xD1', '\xBB'), kFrameFg, kFrameBg);
  s.put_text(kTopRow, 4, " Area ", kFrameFg, kFrameBg);
  s.put_text(kTopRow, 23, " File ", kFrameFg, kFrameBg);
  s.put_text(kTopRow, 45, " Description ", kFrameFg, kFrameBg);
  for (int row = kFirstRow; row < kBottomRow; ++row)
    s.put_text(row, 2, table_row('\xBA', ' ', '\xB3', '\xBA'), kFrameFg, kFrameBg);
  s.put_text(kBottomRow, 2, table_row('\xC8', '\xCD', '\xCF', '\xBC'), kFrameFg, kFrameBg);
  const std::string keys =
      kind == ListKind::kResults ? "\x18 \x19 PgUp PgDn Home End Enter-Open Spc-Tag F2-Again "
                                   "F6-Tagged D-Download Esc-Back"
      : kind == ListKind::kNew   ? "\x18 \x19 PgUp PgDn Home End Enter-Open Spc-Tag N-Date "
                                   "F6-Tagged D-Download Esc-Back"
                                 : "\x18 \x19 PgUp PgDn Home End Enter-Open Spc-Untag "
                                   "D-Download Esc-Back";
  s.put_text(24, static_cast<int>(41 - keys.size() / 2), keys, 14, 1);
}

void show_count(Screen& s, ListKind kind, long n) {
  std::string number = std::to_string(n);
  // Padded on the left to the six blanks between the brackets, so a count that falls from 10 to 9
  // leaves no old digit.
  if (number.size() < 6) number.insert(0, 6 - number.size(), ' ');
  // The first column inside the brackets draw_frame drew: "Found [" takes 7 characters from column
  // 48 or 55, "Tagged [" takes 8 from column 9, giving 55, 62 and 17.
  const int col = kind == ListKind::kResults ? 55 : kind == ListKind::kNew ? 62 : 17;
  s.put_text(kCountRow, col, number, kPanelFg, kPanelBg);
}

void draw_line(Screen& s, int row, ViewerState& viewer, const AreaHit& hit, const Shown& shown,
               bool tagged, bool highlighted) {
  const FileRecord& r = shown.record;
  const int fg = highlighted ? kHighFg : kLineFg, bg = highlighted ? kHighBg : kLineBg;
  const AreaRecord area = viewer.area_list.read(hit.area);
  // The name is cut to 16 though the cell has room for 17 after its leading blank, so a long name
  // still keeps a blank before the separator.
  s.put_text(row, kAreaCol, cell_text(cut(trim(view(area.area_name)), 16), 17), fg, bg);
  s.put_text(row, kNameCol,
             std::string(1, tagged ? kTagMark : ' ') + cut(view(r.filename), 12) + " ", fg, bg);
  // No size (0 bytes) is a blank cell.
  const std::uint64_t bytes = file_bytes(r, shown.full);
  s.put_text(row, kSizeCol, cell_text(bytes == 0 ? "" : size_figure(bytes).text(), 5), fg, bg);
  s.put_text(row, kDescriptionCol, cell_text(trim_right(view(r.description)), 34), fg, bg);
}

void draw_page(Console& console, ViewerState& viewer, ListScreen& list) {
  Screen& s = console.screen();
  const long n = static_cast<long>(list.hits.size());
  // Comes first because the hits may have just been replaced; the loop below takes page_start and
  // current as they stand.
  keep_page_in_range(list.at, n, kPage);
  // The tagged list keeps a file untagged there on its line, unmarked: its
  // count is of the files still tagged.
  show_count(s, list.kind, list.kind == ListKind::kTagged ? viewer.tags.count() : n);
  for (long line = 0; line < kPage; ++line) {
    const int row = kFirstRow + static_cast<int>(line);
    const long i = list.at.page_start + line;
    if (i > n) {
      // Lines past the last hit are drawn empty rather than skipped, or a short last page would
      // keep lines of the page before it.
      s.put_text(row, 2, table_row('\xBA', ' ', '\xB3', '\xBA'), kFrameFg, kFrameBg);
      continue;
    }
    const AreaHit& hit = list.hits[static_cast<std::size_t>(i - 1)];
    draw_line(s, row, viewer, hit, list.records.read(hit.area, hit.record),
              viewer.tags.contains(hit.area, hit.record), i == list.at.current);
  }
  // Written after the loop, over the empty line in row 13, since the loop would otherwise wipe it.
  if (n == 0)
    s.put_text(kFirstRow + 5, 30,
               list.kind == ListKind::kResults ? " No file holds the text "
               : list.kind == ListKind::kNew   ? " No file is new since then "
                                               : " No file is tagged ",
               kLineFg, kLineBg);
  draw_tag_panel(s, viewer.tags, viewer.caller_bps);
}

// Handed to both scans as their progress callback. The text is padded to 40 characters to cover
// the one before it.
void show_progress(Screen& s, long area, long last) {
  s.put_text(kCountRow + 1, 9,
             cut("Searching area " + std::to_string(area) + " of " + std::to_string(last), 40),
             kPanelFg, kPanelBg);
}

// Asks for the text and searches; false when the text was left empty.
bool ask_and_search(Console& console, ViewerState& viewer, ListScreen& list) {
  Screen& s = console.screen();
  s.put_text(kTextRow, kTextCol, times(kTextMax, ' '), kPanelFg, kPanelBg);
  s.put_text(kCountRow + 1, 7, times(68, ' '), kPanelFg, kPanelBg);
  list.text.clear();
  Key pending = key::kNone;
  EditField(console, list.text, kPanelFg, kPanelBg, kTextRow, kTextCol, kTextMax, pending);
  s.put_text(kTextRow, kTextCol, cut(list.text, kTextMax), kPanelFg, kPanelBg);
  // The text alone decides whether a search runs; what EditField returns is not looked at here,
  // unlike in ask_and_scan.
  if (list.text.empty()) return false;
  // The search gets the text folded to upper case, while list.text keeps it as typed for showing
  // it again.
  list.hits = search_all_areas(console, viewer.area_count, fold_upper(list.text), list.stopped,
                               &show_progress, viewer.door_caller != nullptr);
  s.put_text(kCountRow + 1, 7, times(68, ' '), kPanelFg, kPanelBg);
  if (list.stopped) s.put_text(kCountRow + 1, 9, "Search stopped by Esc", kPanelFg, kPanelBg);
  // The old position belonged to the hits just replaced, so the new list starts from the default
  // one.
  list.at = {};
  return true;
}

// Where the new-files scan starts unless the caller types another date:
// the caller's stored pointer or dropfile dates in a door, else the last
// fortnight.
std::int64_t default_from(const ViewerState& viewer) {
  // A door caller may have no session, so both are tested before scan_from() is used.
  if (viewer.door_caller && viewer.door_caller->session)
    return viewer.door_caller->session->scan_from();
  return default_scan_from(std::time(nullptr));
}

bool is_all(std::string_view text) {
  return text.size() == 3 && fold_upper(std::string(text)) == "ALL";
}

// Asks for the date (the default filled in) and scans; false on Esc.
bool ask_and_scan(Console& console, ViewerState& viewer, ListScreen& list) {
  Screen& s = console.screen();
  const std::int64_t preset = default_from(viewer);
  const std::string preset_text = date_text(local_date(preset));
  list.text = preset_text;
  std::optional<std::int64_t> from;
  // Asks again until the text is "all", the unchanged default or a valid date. A refused text
  // stays in the field to be corrected, and the message under it stays until the next entry is
  // finished.
  for (;;) {
    s.put_text(kTextRow, kDateCol, times(kDateMax, ' '), kPanelFg, kPanelBg);
    Key pending = key::kNone;
    if (!EditField(console, list.text, kPanelFg, kPanelBg, kTextRow, kDateCol, kDateMax, pending))
      return false;
    s.put_text(kTextRow, kDateCol, cut(list.text, kDateMax), kPanelFg, kPanelBg);
    s.put_text(kCountRow + 1, 7, times(68, ' '), kPanelFg, kPanelBg);
    // Leaves `from` without a value, which stands for no starting date.
    if (is_all(list.text)) break;
    if (list.text == preset_text) {
      // With a default of 14:30 on some day, the untouched field scans from 14:30; the same day
      // typed in another form goes through start_of and scans from midnight.
      from = preset;  // the pointer to the second, not the day's start
      break;
    }
    if (const auto date = parse_calendar_date(list.text)) {
      from = start_of(*date);
      break;
    }
    s.put_text(kCountRow + 1, 9, "Not a date: type MM/DD/YY, MM-DD-YYYY, YYYY-MM-DD or all",
               kPanelFg, kPanelBg);
  }
  // Told before the areas are read, so a scan that is then stopped by Esc has been reported to the
  // session as well.
  if (viewer.door_caller && viewer.door_caller->session) viewer.door_caller->session->scan_run();
  NewFiles found = scan_new_files(console, viewer.area_count, from, &show_progress,
                                  viewer.door_caller != nullptr);
  list.hits = std::move(found.hits);
  list.stopped = found.stopped;
  s.put_text(kCountRow + 1, 7, times(68, ' '), kPanelFg, kPanelBg);
  // The two notes share one line, and a stopped scan takes precedence over the one about months.
  if (found.stopped) {
    s.put_text(kCountRow + 1, 9, "Scan stopped by Esc", kPanelFg, kPanelBg);
  } else if (found.by_month) {
    s.put_text(kCountRow + 1, 9, "Areas compiled without full data: by month and year", kPanelFg,
               kPanelBg);
  }
  list.at = {};
  return true;
}

// The list's key loop; true when Enter picked an entry.
bool run_list(Console& console, ViewerState& viewer, ListScreen& list) {
  // Each turn redraws the whole page, so a branch only has to change the state. Enter and tagging
  // need n > 0, because they index hits with current - 1.
  for (;;) {
    draw_page(console, viewer, list);
    const Key k = console.wait_key();
    const long n = static_cast<long>(list.hits.size());
    if (k == key::kEsc) return false;
    if (is_list_move(k)) {
      move_in_list(list.at, n, kPage, k);
    } else if (k == key::kEnter && n > 0) {
      const AreaHit& hit = list.hits[static_cast<std::size_t>(list.at.current - 1)];
      // current_area and open_at_record are set only once the listing is open. After a refusal
      // they keep their old values and the list goes on.
      viewer.opened_listing = open_area_listing(viewer, hit.area);
      if (!viewer.opened_listing) {
        show_message(console, {kCannotBeOpened});
        continue;
      }
      viewer.current_area = hit.area;
      viewer.open_at_record = hit.record;
      return true;
    } else if ((k == Key::character(' ') || k == Key::character('t') || k == Key::character('T')) &&
               n > 0) {
      const AreaHit& hit = list.hits[static_cast<std::size_t>(list.at.current - 1)];
      const AreaRecord area = viewer.area_list.read(hit.area);
      const Shown shown = list.records.read(hit.area, hit.record);
      viewer.tags.toggle(hit.area, hit.record, shown.record, shown.full, view(area.area_name));
    } else if (k == Key::character('d') || k == Key::character('D')) {
      download_tagged(console, viewer);
    } else if (k == key::kF2 && list.kind == ListKind::kResults) {
      // An empty text leaves the results screen altogether, even when an earlier search had found
      // files; Esc at the date question does the same for the new-files list.
      if (!ask_and_search(console, viewer, list)) return false;
    } else if ((k == Key::character('n') || k == Key::character('N')) &&
               list.kind == ListKind::kNew) {
      if (!ask_and_scan(console, viewer, list)) return false;
    } else if (k == key::kF6 && list.kind != ListKind::kTagged) {
      // The tagged list ignores F6 itself, so this nests one level at most. When an entry was
      // picked there, the viewer state is already set and true is just passed on.
      if (run_tagged_list(console, viewer)) return true;
      // The tagged list drew its own frame over this one. The new frame has an empty input field,
      // so the text is put back; the count and the lines follow with draw_page on the next turn.
      draw_frame(console.screen(), list.kind);
      if (list.kind == ListKind::kNew) {
        console.screen().put_text(kTextRow, kDateCol, cut(list.text, kDateMax), kPanelFg, kPanelBg);
      } else {
        console.screen().put_text(kTextRow, kTextCol, cut(list.text, kTextMax), kPanelFg, kPanelBg);
      }
    }
  }
}

}  // namespace

// The tag panel is drawn here as well as in draw_page, because the first page comes only after the
// question and the search.
bool run_search_all(Console& console, ViewerState& viewer) {
  ListScreen list{ListKind::kResults, {}, {}, {}, false, {}};
  draw_frame(console.screen(), list.kind);
  draw_tag_panel(console.screen(), viewer.tags, viewer.caller_bps);
  if (!ask_and_search(console, viewer, list)) return false;
  return run_list(console, viewer, list);
}

bool run_new_files(Console& console, ViewerState& viewer) {
  ListScreen list{ListKind::kNew, {}, {}, {}, false, {}};
  draw_frame(console.screen(), list.kind);
  draw_tag_panel(console.screen(), viewer.tags, viewer.caller_bps);
  if (!ask_and_scan(console, viewer, list)) return false;
  return run_list(console, viewer, list);
}

// Works on a copy of the tags taken at the start, so untagging a file does not shift the lines
// under the highlight.
bool run_tagged_list(Console& console, ViewerState& viewer) {
  ListScreen list{ListKind::kTagged, {}, {}, {}, false, {}};
  for (const TaggedFile& f : viewer.tags.files())
    list.hits.push_back({static_cast<std::int32_t>(f.area), static_cast<std::int32_t>(f.record)});
  draw_frame(console.screen(), list.kind);
  return run_list(console, viewer, list);
}

// The picker calls this again whenever a results screen returns without a pick, since that
// screen's own key line has covered row 24.
void draw_picker_search_key(Screen& screen) {
  screen.put_text(24, 3, "[F2-Search all]", colour::kLightCyan, colour::kBlue);
  // Row 24's frame has no room left: N goes in the blank row above it.
  screen.put_text(23, 24, "[N-New files since your last scan]", colour::kLightCyan, colour::kBlue);
}

}  // namespace ruk::viewer
