/*
 * Joins the area list with the compiled listings found in the directory into one row per area,
 * then renders such rows as a text table or as JSON. area_rows() does the gathering, and both
 * renderers work from its rows alone, so they read neither the list nor the directory. Rows run in
 * ascending area number, those past the end of the list last.
 */
#include "area_report.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "file_names.h"
#include "fixed_text.h"

namespace ruk::area {
namespace {

// Right-aligns: "12" in width 5 gets three blanks before it. Text wider than the cell is kept
// whole, and the test also keeps the unsigned subtraction from wrapping.
std::string cell(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string listing_name(const AreaRow& row) {
  return row.listing.exists ? compiled_listing_name(row.number) : "-";
}

}  // namespace

std::vector<AreaRow> area_rows(const AreaTable& table) {
  std::vector<AreaRow> rows;
  std::map<long, ListingSummary> listings = listings_in_directory();
  for (long n = 1; n <= table.count(); ++n) {
    AreaRow row;
    const AreaRecord r = table.record(n);
    row.number = n;
    row.empty = table.is_empty(n);
    // Copied into a string of its own, since the record lasts only for this turn of the loop.
    row.name = std::string(trim_right(view(r.area_name)));
    // An empty record's zero bytes are no name.
    if (row.empty) row.name.clear();
    row.skip_lines = r.skip_lines;
    if (auto it = listings.find(n); it != listings.end()) row.listing = it->second;
    rows.push_back(row);
  }
  // Listings whose number lies past the list get rows of their own: with 3 areas and listings 2
  // and 7, area 2 was joined above and 7 is added here. The map's key order keeps these rows
  // ascending.
  for (const auto& [n, summary] : listings) {
    if (n <= table.count()) continue;
    AreaRow row;
    row.number = n;
    row.in_list = false;
    row.empty = true;
    row.listing = summary;
    rows.push_back(row);
  }
  return rows;
}

std::string area_table_text(const std::vector<AreaRow>& rows, Charset charset) {
  std::string out = " Area  Skip  Listing     Files   Size K  Name\n";
  for (const AreaRow& row : rows) {
    out += cell(std::to_string(row.number), 5);
    out += cell(row.in_list ? std::to_string(row.skip_lines) : "-", 6);
    std::string listing = listing_name(row);
    // Pads only, never cuts: "Dir5a" gets four blanks, and a longer name would keep its full
    // length.
    listing.resize(std::max<std::size_t>(listing.size(), 9), ' ');  // up to Dir32767a
    out += "  " + listing;
    const bool unreadable = !row.listing.unreadable.empty();
    out += cell(unreadable ? "-" : std::to_string(row.listing.files), 8);
    out += cell(unreadable ? "-" : std::to_string(row.listing.total_kb), 9);
    out += "  ";
    if (unreadable) out += "(listing unreadable: " + row.listing.unreadable + ") ";
    // Must be tested before `empty`, because area_rows() marks rows past the end as empty too, and
    // they would otherwise read "(empty record)".
    if (!row.in_list)
      out += "(past the end of the area list: not in the picker)";
    else if (row.empty)
      out += "(empty record)";
    else
      out += cp437_to_terminal(row.name, charset);
    out += '\n';
  }
  return out;
}

std::string area_json(const std::vector<AreaRow>& rows) {
  // Written a row at a time, laid out as the whole document's dump(2):
  // memory for one row's objects, not for a document of every area.
  std::string out = "{\n  \"areas\": [";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AreaRow& row = rows[i];
    // The ordered type writes keys in the order they are set below; the plain json type would sort
    // them by name.
    nlohmann::ordered_json a;
    a["area"] = row.number;
    a["in_list"] = row.in_list;
    a["empty"] = row.empty;
    // dump() throws on bytes that are not valid UTF-8, so the code page 437 name is converted
    // first.
    a["name"] = cp437_to_utf8(row.name);
    a["skip_lines"] =
        row.in_list ? nlohmann::ordered_json(row.skip_lines) : nlohmann::ordered_json(nullptr);
    a["listing"] = row.listing.exists ? nlohmann::ordered_json(compiled_listing_name(row.number))
                                      : nlohmann::ordered_json(nullptr);
    // An unreadable listing has no counts to give.
    const bool readable = row.listing.unreadable.empty();
    a["files"] = readable ? nlohmann::ordered_json(row.listing.files) : nullptr;
    a["size_k"] = readable ? nlohmann::ordered_json(row.listing.total_kb) : nullptr;
    a["listing_error"] =
        readable ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(row.listing.unreadable);
    // area_rows() does not set this field, so it is null unless the caller has filled it in.
    a["files_directory"] = row.files_directory.empty()
                               ? nlohmann::ordered_json(nullptr)
                               : nlohmann::ordered_json(row.files_directory);
    out += i == 0 ? "\n    " : ",\n    ";
    const std::string object = a.dump(2);
    // Four blanks after each line feed shift the object to its nested depth: keys go from column 2
    // to 6, the closing brace from 0 to 4. Line feeds inside values are escaped by dump(), so only
    // layout ones are met.
    for (const char c : object) {
      out += c;
      if (c == '\n') out += "    ";
    }
  }
  // Without rows the bracket closes on the same line, giving "[]" as dump(2) does for an empty
  // array.
  out += rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace ruk::area
