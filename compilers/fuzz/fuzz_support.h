// What both compilers' fuzz targets share: a scratch directory to run in, an
// independent reading of the line-end rules to check the listing reader
// against, and checks that every file written holds whole records.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "area_list.h"
#include "fixed_text.h"
#include "fuzz/fuzz_check.h"
#include "listing_reader.h"

namespace ruk::fuzz {

// Empties the working directory between runs.
inline void clear_dir() {
  for (const auto& e : std::filesystem::directory_iterator("."))
    std::filesystem::remove_all(e.path());
}

inline void write_bytes(const std::string& name, std::string_view bytes) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f) broken("cannot write " + name);
}

// The lines of `bytes` by the rules (CR LF, lone LF, lone CR; the end of the
// file ends the last line), each cut to the bytes a line keeps.
inline std::vector<std::string> lines_by_the_rules(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string current;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current.substr(0, ListingLine::kKeptBytes));
      current.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      current += c;
      open = true;
    }
  }
  if (open) lines.push_back(current.substr(0, ListingLine::kKeptBytes));
  return lines;
}

// The reader, at a buffer size of 1 to 16 bytes, against the rules.
inline void check_reader(std::string_view bytes, std::size_t buffer) {
  write_bytes("READER.LST", bytes);
  ListingReader reader = ListingReader::open_listing("READER.LST", buffer);
  const std::vector<std::string> expected = lines_by_the_rules(bytes);
  ListingLine line;
  std::size_t n = 0;
  while (reader.next_line(line)) {
    if (n >= expected.size() || line.text() != expected[n]) broken("line " + std::to_string(n));
    ++n;
  }
  if (n != expected.size()) broken("line count");
  if (reader.position() != bytes.size()) broken("position at the end");
}

// A compiler target's input: the first byte its options, the rest the
// listing. Starts the run in an empty scratch directory and checks the
// listing reader on the listing first (buffer size from the top bits).
struct CompilerInput {
  std::uint8_t options;
  std::string_view listing;
};
inline CompilerInput begin_compiler_run(const std::uint8_t* data, std::size_t size) {
  enter_scratch_dir();
  clear_dir();
  const CompilerInput input{data[0],
                            std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)};
  check_reader(input.listing, 1 + (input.options >> 4));
  return input;
}

// Area 1's header-line count in the area list; 0 leaves no area list.
inline void set_skip_lines(int skip) {
  if (skip == 0) return;
  AreaList areas = AreaList::open_for_update();
  AreaRecord r;
  assign(r.area_name, "Fuzz");
  r.skip_lines = static_cast<std::int16_t>(skip);
  areas.write(1, r);
  areas.close();
}

inline std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Whether a file name is that of a compiled listing: "Dir", the area
// number, "a", and nothing after it (the full data beside it, "Dir1a.full",
// is a file of another kind).
inline bool is_compiled_listing_name(const std::string& name) {
  if (name.size() < 5 || name.rfind("Dir", 0) != 0 || name.back() != 'a') return false;
  for (std::size_t i = 3; i + 1 < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

// Every compiled listing ("Dir...a") of the directory, as records of 80
// bytes; a file whose length is not a whole number of records is broken.
inline std::vector<std::pair<std::string, std::string>> compiled_listings() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    if (!is_compiled_listing_name(name)) continue;
    std::string bytes = read_bytes(e.path());
    if (bytes.size() % 80 != 0) broken(name + " holds a partial record");
    out.emplace_back(name, std::move(bytes));
  }
  return out;
}

// No text field of a record holds a line end: lines end where they end.
inline void check_no_line_ends(std::string_view record) {
  if (record.substr(0, 78).find_first_of("\r\n") != std::string_view::npos)
    broken("a line end inside a record");
}

}  // namespace ruk::fuzz
