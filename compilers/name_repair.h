// The name repair of both compilers.
//
// When the first byte of a record's filename is a CR, the filename is
// replaced by its own last three bytes, blank padded to 12; the test and the
// replacement are made twice in a row. It mended names that had swallowed a
// line end. The listing reader ends every line at its CR, so no name read
// from a listing starts with one any more; the repair is still applied to
// every record, as both compilers always have.
#pragma once

#include "compiled_listing.h"

namespace ruk {

namespace detail {
// The repair itself, for a filename that starts with a CR.
void repair_cr_name(FileRecord& record);
}  // namespace detail

// Inline, as it is applied to every record and almost never changes one.
inline void repair_name(FileRecord& record) {
  if (record.filename[0] == '\r') detail::repair_cr_name(record);
}

}  // namespace ruk
