// The formats for scripts: JSON (an array of file objects) and CSV (RFC
// 4180, a header row, every field quoted), both UTF-8 with the same fields.
#pragma once

#include <memory>

#include "format_writer.h"

namespace ruk::exporter {

/// The fields of a file, in the order both formats write them; the man page
/// documents them, and a test holds it to this table.
inline constexpr const char* kFileFields[] = {"area",       "area_name", "record",  "name",
                                              "full_name",  "desc",      "extdesc", "size",
                                              "size_exact", "time",      "added"};

std::unique_ptr<FormatWriter> make_json_writer();
std::unique_ptr<FormatWriter> make_csv_writer();

/// `text` as one CSV field: in double quotes, a quote doubled.
std::string csv_field(std::string_view text);

}  // namespace ruk::exporter
