// The moves of a paged list (the search results, the tagged list): the
// browser's rule for a page of any height.
#pragma once

#include "keys.h"

namespace ruk::viewer {

struct ListPosition {
  long current = 1;     // 1 to count (1 when count is 0)
  long page_start = 1;  // 1 to count - page + 1
};

/// True for Up, Down, PgUp, PgDn, Home and End.
bool is_list_move(Key k);

/// Up and Down move one line, the page following the highlight; PgUp and
/// PgDn a page, page and highlight together; Home and End to the ends. The
/// page start is then brought into range. With no lines nothing moves.
void move_in_list(ListPosition& at, long count, long page, Key k);

/// The page start brought into range for `count` lines (at least 1).
void keep_page_in_range(ListPosition& at, long count, long page);

}  // namespace ruk::viewer
