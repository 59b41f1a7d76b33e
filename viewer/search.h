// F1 and F3: the description search.
//
// The search starts after the current record and runs to the last record,
// then wraps round from record 1 to the record before the current one, so
// that F3 pressed again and again reaches every hit in turn. Its progress
// shows in percent of all records (filler records included) in the search
// panel. Keys are looked for at the first record of each pass and every
// kConsoleStride records: Esc stops the search, other keys typed meanwhile
// are read and dropped. Filler records are never found.
#pragma once

#include <string>
#include <string_view>

#include "browser_state.h"
#include "console.h"
#include "viewer_state.h"

namespace ruk::viewer {

// Only the letters a to z change; every other code stays itself.
std::string fold_upper(std::string_view text);

// True when `folded` (already upper case) is equal to some run of
// consecutive characters of `description` turned into upper case. The
// empty text occurs in every description.
bool occurs_in(std::string_view folded, std::string_view description);

// The record number of the first hit for `folded` after record `after`,
// wrapping round to record after - 1; 0 when nothing is found or Esc
// stopped the search. The progress field is blank again on return.
long search_records(Console& console, BrowserState& state, long after, std::string_view folded);

// F1: the search text typed in the search panel's field (kept in upper case
// in viewer.search_text while the field shows it as typed), then a search.
// A hit becomes the current record on the first line of the page; nothing
// found shows "Not found" with the bell until the next key. Esc in the
// field, or Enter on an empty one, searches nothing and keeps the last
// text, which the field shows again.
void new_search(Console& console, ViewerState& viewer, BrowserState& state);

// F3: the field shows the kept search text, then a search, as by F1.
void repeat_search(Console& console, ViewerState& viewer, BrowserState& state);

}  // namespace ruk::viewer
