// The page of the file table: seven lines from the page start, the current
// record highlighted, and the moves of the navigation keys.
#pragma once

#include <cstdint>

#include "browser_state.h"
#include "compiled_listing.h"
#include "console.h"
#include "keys.h"
#include "screen.h"
#include "viewer_state.h"

namespace ruk::viewer {

// True for the keys navigate() moves by: Up, Down, PgUp, PgDn, Home, End.
bool is_navigation_key(Key k);

/// A navigation key applied to the current entry and the page start (Up
/// and Down by entry, the page keys by seven lines, entries.h); any other
/// key changes nothing. With no real records nothing moves.
void navigate(BrowserState& state, Key k);

/// PgDn (`lines` 7) or PgUp (-7): the page moves that many lines, as far as
/// the ends allow, and the current entry is the one at the highlight's top
/// line moved as far. Within an entry longer than the page that is the
/// same entry, shown from a later (or earlier) line, so that every line
/// of it comes on screen and the next key goes on past it.
void move_a_page(BrowserState& state, long lines);

/// A search hit on real record `ordinal`: its entry becomes current, on the
/// first line of the page unless the page has to start earlier.
void go_to(BrowserState& state, long ordinal);

/// The current row on its entry's first line; the page start no later than
/// N - 6 and no earlier than 1, and where the current entry shows: all of
/// its lines where seven hold them, else at least one (from its first line
/// where none showed). The page keys leave a page that this keeps.
void keep_page_in_range(BrowserState& state);

/// As keep_page_in_range(), with an entry longer than the page shown from
/// its first line: after a move to an entry (Up, Down, Home, End, a hit).
void bring_page_into_range(BrowserState& state);

// Line 1-7 of the file table (row 14 + line) for one record, its size the
// figure of `bytes` (figures.h; blank for 0); the frame's separators keep
// their colours. `dates`: the date column is shown.
void draw_line(Screen& screen, int line, const FileRecord& r, std::uint64_t bytes, bool highlighted,
               bool dates);

// Brings the page start into range, shows the record number, restores the
// column separators when the date toggle asked for it, draws the lines and
// shows the download times of the current record. With no real records no
// line is drawn, the record number shows 0 and the times are blank.
void draw_page(Console& console, ViewerState& viewer, BrowserState& state);

}  // namespace ruk::viewer
