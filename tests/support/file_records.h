// Building compiled-listing records in tests: each text field assigned as the
// record file stores it (cut or padded with blanks to its width).
#pragma once

#include <cstdint>
#include <string_view>

#include "compiled_listing.h"
#include "fixed_text.h"

namespace ruk::testing {

inline FileRecord entry(std::string_view name, std::string_view size_text, std::string_view date,
                        std::string_view description, std::int16_t dl_factor = 0) {
  FileRecord r;
  assign(r.filename, name);
  assign(r.size_text, size_text);
  assign(r.date, date);
  assign(r.description, description);
  r.dl_factor = dl_factor;
  return r;
}

}  // namespace ruk::testing
