/*
 * Replaces a filename that begins with a CR by its own tail, then looks at the result once more.
 */
#include "name_repair.h"

#include <string>

#include "fixed_text.h"

namespace ruk {

void detail::repair_cr_name(FileRecord& record) {
  for (int pass = 0; pass < 2; ++pass) {
    if (record.filename[0] != '\r') continue;
    // Copied out first, because assign() overwrites the field these bytes come from.
    const std::string last_three(record.filename + 9, 3);
    assign(record.filename, last_three);
  }
}

}  // namespace ruk
