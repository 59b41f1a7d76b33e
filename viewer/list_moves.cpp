/*
 * Moves the highlight and the page start of a list, then corrects both so that the highlight stays
 * on the page.
 */
#include "list_moves.h"

#include <algorithm>

namespace ruk::viewer {

bool is_list_move(Key k) {
  return k == key::kUp || k == key::kDown || k == key::kPgUp || k == key::kPgDn ||
         k == key::kHome || k == key::kEnd;
}

void keep_page_in_range(ListPosition& at, long count, long page) {
  at.current = std::clamp(at.current, 1L, std::max(count, 1L));
  // Later steps override earlier ones: first a full last page, then the highlight not above the
  // page, then not below it. With 3 lines and a page of 7 this step gives -3, and the final floor
  // of 1 wins.
  at.page_start = std::min(at.page_start, count - page + 1);
  at.page_start = std::min(at.page_start, at.current);
  at.page_start = std::max({at.page_start, at.current - page + 1, 1L});
}

void move_in_list(ListPosition& at, long count, long page, Key k) {
  if (count == 0) return;
  long& c = at.current;
  long& p = at.page_start;
  if (k == key::kUp) {
    if (c > 1 && --c < p) p = c;
  } else if (k == key::kDown) {
    if (c < count && ++c > p + page - 1) ++p;
  } else if (k == key::kPgUp) {
    c = std::max(c - page, 1L);
    p -= page;
  } else if (k == key::kPgDn) {
    c = std::min(c + page, count);
    p += page;
  } else if (k == key::kHome) {
    c = p = 1;
  } else if (k == key::kEnd) {
    c = count;
    p = count - page + 1;
  }
  keep_page_in_range(at, count, page);
}

}  // namespace ruk::viewer
