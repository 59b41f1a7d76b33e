// Filling a file record field by field, for the line parsers.
//
// The same result as assign() on every text field (fixed_text.h), in one
// blanking of the record and one copy per field, as it runs for every line
// of a listing.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "compiled_listing.h"

namespace ruk {

// Every text field blank, dl_factor 0.
inline FileRecord blank_fields() {
  FileRecord r;
  std::memset(static_cast<void*>(&r), ' ', offsetof(FileRecord, dl_factor));
  r.dl_factor = 0;
  return r;
}

// The first W characters of `text` into a blank field of width W.
template <std::size_t W>
inline void place(char (&field)[W], std::string_view text) {
  // An empty view may have no data at all, which memcpy must not be given.
  if (!text.empty()) std::memcpy(field, text.data(), text.size() < W ? text.size() : W);
}

}  // namespace ruk
