/*
 * Maps each format to its writer and to the name of its output file.
 */
#include "format_writer.h"

#include "html_pages.h"
#include "listing_formats.h"
#include "table_formats.h"

namespace ruk::exporter {

// Only the HTML writer is given the settings; the other formats are made without them.
std::unique_ptr<FormatWriter> make_writer(Format format, const WriterSettings& settings) {
  switch (format) {
    case Format::json:
      return make_json_writer();
    case Format::csv:
      return make_csv_writer();
    case Format::files_bbs:
      return make_files_bbs_writer();
    case Format::descript_ion:
      return make_descript_ion_writer();
    case Format::master:
      return make_master_writer();
    case Format::html:
      return make_html_writer(settings);
  }
  // Reached only by a value outside the enumeration, as each named format returns above.
  return make_json_writer();
}

// Area 12 gives "area12.html" or "area12.files.bbs". The index page builds its links as
// "areaN.html" by itself, so both must change together.
std::string output_file_name(Format format, long area) {
  const std::string stem = "area" + std::to_string(area);
  switch (format) {
    case Format::json:
      return stem + ".json";
    case Format::csv:
      return stem + ".csv";
    case Format::files_bbs:
      return stem + ".files.bbs";
    case Format::descript_ion:
      return stem + ".descript.ion";
    case Format::master:
      return stem + ".lst";
    case Format::html:
      return stem + ".html";
  }
  return stem;
}

}  // namespace ruk::exporter
