/*
 * Turns an area table into lines of text and back. export_text writes the records in order, and
 * import_text parses the lines into ImportedLine values first and builds the table afterwards, so
 * a refused line yields no table. export_name and import_name are each other's inverse for the
 * escapes, so a change to one needs the matching change in the other.
 */
#include "export_format.h"

#include <cstdio>
#include <set>
#include <vector>

#include "failure.h"
#include "fixed_text.h"
#include "numbers.h"
#include "refusal.h"

namespace ruk::area {
namespace {

// A raw line end in a name would split its line on import, and a raw backslash would be taken for
// the start of an escape.
bool needs_escape(unsigned char b, Charset charset) {
  if (b == 0 || b == '\\') return true;
  return charset == Charset::kSingleByte && (b < 0x20 || b == 0x7F);
}

// Plain codes are converted in runs between the escapes. For A\B the run A is flushed at i = 1,
// two backslashes are added, plain becomes 2 and the last flush adds B.
std::string export_name(std::string_view cp437, Charset charset) {
  std::string out;
  std::size_t plain = 0;  // start of the run of codes not yet converted
  auto flush = [&](std::size_t to) {
    out += cp437_to_terminal(cp437.substr(plain, to - plain), charset);
  };
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const auto b = static_cast<unsigned char>(cp437[i]);
    if (!needs_escape(b, charset)) continue;
    flush(i);
    plain = i + 1;
    if (b == '\\') {
      out += "\\\\";
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", b);
      out += buf;
    }
  }
  flush(cp437.size());
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// An exported name back in code page 437: plain runs converted from the
// terminal's character set, escapes taken as the codes they name.
std::string import_name(std::string_view text, Charset charset) {
  std::string out;
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') continue;
    out += typed_to_cp437(text.substr(plain, i - plain), charset);
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      plain = i + 2;
    } else if (i + 3 < text.size() && text[i + 1] == 'x' && hex_digit(text[i + 2]) >= 0 &&
               hex_digit(text[i + 3]) >= 0) {
      // The code goes in without conversion: \x9C gives 9 * 16 + 12 = 156.
      out += static_cast<char>(hex_digit(text[i + 2]) * 16 + hex_digit(text[i + 3]));
      plain = i + 4;
    } else {
      refuse("a backslash in a name starts \\\\ or \\xHH");
    }
    // The loop's ++i then lands on plain. With \x41 at i = 2, plain is 6 and i becomes 5, so
    // reading goes on at 6.
    i = plain - 1;
  }
  out += typed_to_cp437(text.substr(plain), charset);
  return out;
}

// One parsed line, its name already in code page 437 and fitted to the field. For an empty record
// skip is 0 and name is blank.
struct ImportedLine {
  long number;
  bool empty;
  std::int16_t skip;
  std::string name;
};

ImportedLine parse_line(std::string_view line, Charset charset, bool cut) {
  const std::size_t tab1 = line.find('\t');
  // Without a first tab there is no second search, since npos + 1 wraps to 0 and would start at
  // the beginning.
  const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos) refuse("expected: area number, TAB, header lines, TAB, name");
  ImportedLine l;
  l.number = parse_area_number(line.substr(0, tab1));
  const std::string_view skip = line.substr(tab1 + 1, tab2 - tab1 - 1);
  const std::string_view name = line.substr(tab2 + 1);
  // An empty count marks the empty record. An area with a blank name and no header lines has the
  // count 0 written out, so the two stay apart.
  l.empty = skip.empty();
  if (l.empty) {
    if (!name.empty()) refuse("an empty record (no header-line count) has no name");
    l.skip = 0;
    return l;
  }
  l.skip = parse_stored_skip_lines(skip);
  l.name = fit_area_name(import_name(name, charset), cut);
  return l;
}

}  // namespace

std::string export_text(const AreaTable& table, Charset charset) {
  std::string out;
  for (long n = 1; n <= table.count(); ++n) {
    out += std::to_string(n) + '\t';
    if (!table.is_empty(n)) {
      const AreaRecord r = table.record(n);
      out += std::to_string(r.skip_lines) + '\t';
      out += export_name(trim_right(view(r.area_name)), charset);
    } else {
      out += '\t';
    }
    out += '\n';
  }
  return out;
}

AreaTable import_text(std::string_view text, Charset charset, bool cut) {
  std::vector<ImportedLine> lines;
  std::set<long> seen;
  long line_number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    // The last line may lack its line end; start then passes the size and the loop stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Empty lines count too, so the number in a refusal matches the line in the file.
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    try {
      ImportedLine l = parse_line(line, charset, cut);
      if (!seen.insert(l.number).second)
        refuse("area " + std::to_string(l.number) + " is given twice");
      lines.push_back(std::move(l));
    } catch (const Failure& f) {
      // The same failure, told where it is.
      fail(f.number(), "line " + std::to_string(line_number) + ": " + f.what());
    }
  }
  AreaTable table("");
  for (const ImportedLine& l : lines) {
    if (l.empty) {
      // Clearing past the end extends the table, so an empty record at the end keeps its place:
      // area 4 alone gives 176 bytes.
      table.clear(l.number);
    } else {
      table.set_name(l.number, l.name);
      table.set_skip(l.number, l.skip);
    }
  }
  return table;
}

}  // namespace ruk::area
