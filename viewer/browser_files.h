// What the browser does for the files a caller wants: the search over all
// areas (F2), tagging (Space, T), the tagged list (F6) and downloading (D).
// Small hooks for the browser's key loop; the screens are their own.
#pragma once

#include "browser_state.h"
#include "console.h"
#include "keys.h"
#include "viewer_state.h"

namespace ruk::viewer {

/// True for the keys handle_file_key() takes.
bool is_file_key(Key k);

/// F2, Space, T, F6 or D pressed in the browser. After a screen of its
/// own the browser screen is drawn anew; when the caller picked an entry
/// there, the entry's area is entered (`state` replaced) with it current.
void handle_file_key(Console& console, ViewerState& viewer, BrowserState& state, Key k);

/// After enter_area(): the entry the search over all areas picked becomes
/// current (viewer.open_at_record, then cleared).
void go_to_picked(ViewerState& viewer, BrowserState& state);

/// Over the page drawn: the tag mark in front of each tagged entry's name,
/// and the tag panel in row 25.
void mark_tagged(Screen& screen, ViewerState& viewer, BrowserState& state);

}  // namespace ruk::viewer
