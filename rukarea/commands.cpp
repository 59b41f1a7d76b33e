#include "commands.h"

#include "area_file.h"
#include "area_report.h"
#include "export_format.h"
#include "file_bytes.h"
#include "file_names.h"
#include "files_command.h"
#include "fixed_text.h"
#include "numbers.h"
#include "refusal.h"

namespace ruk::area {
namespace {

std::string quoted(const std::string& cp437, Charset charset) {
  std::string text = "\"";
  text.append(cp437_to_terminal(cp437, charset)).append("\"");
  return text;
}

// What the viewer's picker will show for a list of `count` areas.
std::string picker_view(long count) {
  if (count == 0)
    return "The area list is empty: the viewer says \"Area list missing or no areas created.\"\n";
  if (count == 1) return "The picker shows area 1.\n";
  return "The picker shows areas 1 to " + std::to_string(count) + ".\n";
}

std::string tail_note(const AreaTable& table) {
  const std::size_t tail = table.bytes().size() % kAreaRecordSize;
  if (tail == 0) return "";
  return "rukarea: note: the area list ends in " + std::to_string(tail) +
         " bytes that are no whole record; the picker never offers them\n";
}

std::string listing_bytes(const std::string& path) {
  return read_existing_file(find_ignoring_case(path).value_or(path));
}

std::int16_t header_lines_of(const std::string& listing, ListingLayout layout) {
  const auto count = count_header_lines(listing_bytes(listing), layout);
  if (!count)
    refuse("no line of " + listing + " is a " + layout_name(layout) +
           " file entry (a name with a full stop in columns 1-12, a number in the size "
           "columns, a month number in the date columns)");
  if (*count > 32767) refuse(listing + " has more than 32767 header lines");
  return static_cast<std::int16_t>(*count);
}

CommandOutput list(const Command& c, Charset charset) {
  const AreaFile file = read_area_file();
  std::vector<AreaRow> rows = area_rows(file.table);
  const std::map<long, std::string> directories = configured_directories();
  for (AreaRow& row : rows)
    if (auto it = directories.find(row.number); it != directories.end())
      row.files_directory = it->second;
  CommandOutput o;
  o.notes = tail_note(file.table);
  if (c.json) {
    o.out = area_json(rows);
  } else if (rows.empty()) {
    o.out = file.exists ? "The area list holds no area: name one with 'rukarea set 1 NAME'.\n"
                        : "No area list here: name an area with 'rukarea set 1 NAME'.\n";
  } else {
    o.out = area_table_text(rows, charset);
  }
  if (!c.json && !rows.empty()) o.out += file_directories_text();
  return o;
}

CommandOutput set(const Command& c, Charset charset) {
  const long n = parse_area_number(c.area);
  std::optional<std::string> name;
  if (!c.name_words.empty()) {
    std::string typed;
    for (const std::string& w : c.name_words) typed += (typed.empty() ? "" : " ") + w;
    name = fit_area_name(typed_to_cp437(typed, charset), c.cut);
  }
  std::optional<std::int16_t> skip;
  if (c.skip) skip = parse_skip_lines(*c.skip);
  if (c.skip_from) skip = header_lines_of(*c.skip_from, c.layout);
  if (!name && !skip) refuse("nothing to set: give a NAME, --skip K or --skip-from LISTING");

  AreaFile file = read_area_file();
  const AreaRecord before = file.table.record(n);
  if (name) file.table.set_name(n, *name);
  if (skip) file.table.set_skip(n, *skip);
  write_area_file(file);

  const AreaRecord after = file.table.record(n);
  CommandOutput o;
  o.out = "Area " + std::to_string(n) + ": " +
          quoted(std::string(trim_right(view(after.area_name))), charset) + ", " +
          std::to_string(after.skip_lines) + " header lines to skip.\n" +
          picker_view(file.table.count());
  if (skip && before.skip_lines != after.skip_lines && find_ignoring_case(compiled_listing_name(n)))
    o.notes = "rukarea: note: " + compiled_listing_name(n) +
              " was compiled before; compile the area again for the new number of header "
              "lines to be skipped\n";
  return o;
}

CommandOutput clear(const Command& c) {
  const long n = parse_area_number(c.area);
  AreaFile file = read_area_file();
  if (n > file.table.count())
    refuse("area " + std::to_string(n) + " is not in the list, which holds " +
           std::to_string(file.table.count()) + " areas");
  file.table.clear(n);
  write_area_file(file);
  return {"Area " + std::to_string(n) +
              " is now an empty record: the picker shows it as an "
              "empty row.\n" +
              picker_view(file.table.count()),
          ""};
}

CommandOutput remove(const Command& c) {
  const long n = parse_area_number(c.area);
  AreaFile file = read_area_file();
  const long count = file.table.count();
  if (n > count)
    refuse("area " + std::to_string(n) + " is not in the list, which holds " +
           std::to_string(count) + " areas");
  if (n < count)
    refuse("only the last area (" + std::to_string(count) + ") can be removed; 'rukarea clear " +
           std::to_string(n) + "' empties area " + std::to_string(n));
  file.table.remove_last();
  write_area_file(file);
  CommandOutput o{"Area " + std::to_string(n) + " removed. " + picker_view(file.table.count()), ""};
  if (find_ignoring_case(compiled_listing_name(n)))
    o.notes = "rukarea: note: " + compiled_listing_name(n) +
              " stays in the directory; the picker no longer offers it\n";
  return o;
}

CommandOutput header(const Command& c) {
  const long count = header_lines_of(c.file, c.layout);
  return {std::to_string(count) + " header lines stand before the first " + layout_name(c.layout) +
              " file entry of " + c.file + " (line " + std::to_string(count + 1) + ").\n",
          ""};
}

CommandOutput export_list(Charset charset) {
  const AreaFile file = read_area_file();
  return {export_text(file.table, charset), tail_note(file.table)};
}

CommandOutput import_list(const Command& c, Charset charset) {
  AreaTable table = import_text(read_existing_file(c.file), charset, c.cut);
  AreaFile file = read_area_file();
  file.table = std::move(table);
  write_area_file(file);
  return {"Imported " + std::to_string(file.table.count()) + " areas. " +
              picker_view(file.table.count()),
          ""};
}

}  // namespace

CommandOutput run_command(const Command& command, Charset charset) {
  switch (command.kind) {
    case CommandKind::kList:
      return list(command, charset);
    case CommandKind::kSet:
    case CommandKind::kSkip:
      return set(command, charset);
    case CommandKind::kClear:
      return clear(command);
    case CommandKind::kRemove:
      return remove(command);
    case CommandKind::kHeader:
      return header(command);
    case CommandKind::kExport:
      return export_list(charset);
    case CommandKind::kImport:
      return import_list(command, charset);
    case CommandKind::kFiles:
      return set_area_files(command.area, command.file);
  }
  return {};
}

}  // namespace ruk::area
