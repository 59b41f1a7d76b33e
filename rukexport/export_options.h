// What a rukexport run is asked to do, as its command line says.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ruk::exporter {

/// The forms the file base is written in.
enum class Format { json, csv, files_bbs, descript_ion, master, html };

/// The format's name on the command line ("files-bbs").
std::string_view format_name(Format format);

struct ExportOptions {
  Format format = Format::json;
  std::vector<long> areas;  // the areas given with --area, in order; empty: the whole board
  std::string output_dir;   // -o DIR; "" writes to standard output
  std::string base_url;     // --base-url: the web pages link each name below it
  std::string data_dir;     // -C DIR; "" for the current directory
};

}  // namespace ruk::exporter
