/*
 * Carries out one parsed command: run_command picks a function by the kind and gives back its text
 * and notes. Commands that only read take the area list from read_area_file. Those that change it
 * check their arguments first, then hand change_area_file a function that edits the table in
 * memory and returns the sentence to be said; a refusal raised inside that function comes before
 * its edit. Names are held in code page 437 and converted where they are typed or shown.
 */
#include "commands.h"

#include "area_file.h"
#include "area_report.h"
#include "callers_command.h"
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

// Longer than the export text of any area list: 32,767 lines of two numbers
// and a name of 42 codes, each written at most as four characters.
constexpr std::size_t kLongestImportText = 8 * 1024 * 1024;

std::int16_t header_lines_of(const std::string& listing, ListingLayout layout) {
  HeaderCounter counter(layout);
  // A name not found in any case is used as typed, so a failure to read it concerns the name the
  // user gave. Reading stops as soon as feed returns true, which spares the rest of a large file.
  read_in_pieces(find_ignoring_case(listing).value_or(listing),
                 [&](std::string_view piece) { return counter.feed(piece); });
  counter.finish();
  // Asked before count(), so that a listing given up at the bound gets its own reason and not the
  // claim that none of its lines is an entry. One line more than can be skipped is examined,
  // because an entry on that line still has a count that fits.
  if (counter.bound_passed())
    refuse("no line among the first " + std::to_string(kMostHeaderLines + 1) + " of " + listing +
           " is " + entry_kind(layout) + ": more header lines than an area can skip (" +
           std::to_string(kMostHeaderLines) + "); read no further");
  if (!counter.count())
    refuse("no line of " + listing + " is " + entry_kind(layout) + " (" + entry_rule(layout) + ")");
  return static_cast<std::int16_t>(*counter.count());
}

CommandOutput list(const Command& c, Charset charset) {
  const AreaFile file = read_area_file();
  std::vector<AreaRow> rows = area_rows(file.table);
  const std::map<long, std::string> directories = configured_directories();
  for (AreaRow& row : rows)
    if (auto it = directories.find(row.number); it != directories.end())
      row.files_directory = it->second;
  CommandOutput o;
  // Kept out of `out`, so that the JSON on standard output can still be parsed.
  o.notes = length_note(file) + tail_note(file.table);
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

// Serves skip as well, which arrives with a count and no name words. What was typed is converted
// and checked before change_area_file is called, so a bad number, name or listing is refused with
// the list untouched.
CommandOutput set(const Command& c, Charset charset, const Say& say) {
  const long n = parse_area_number(c.area);
  std::optional<std::string> name;
  if (!c.name_words.empty()) {
    std::string typed;
    for (const std::string& w : c.name_words) typed += (typed.empty() ? "" : " ") + w;
    // Converted first, so that the limit of 42 applies to the code page 437 bytes the record
    // stores and not to the bytes typed.
    name = fit_area_name(typed_to_cp437(typed, charset), c.cut);
  }
  std::optional<std::int16_t> skip;
  if (c.skip) skip = parse_skip_lines(*c.skip);
  if (c.skip_from) skip = header_lines_of(*c.skip_from, c.layout);
  if (!name && !skip) refuse("nothing to set: give a NAME, --skip K or --skip-from LISTING");

  bool skip_changed = false;
  const AreaFile file = change_area_file(
      [&](AreaFile& f) {
        // A copy taken before the edits. For an area past the end it is all zeros, so a new area
        // set to 0 header lines counts as unchanged and brings no note about compiling again.
        const AreaRecord before = f.table.record(n);
        if (name) f.table.set_name(n, *name);
        if (skip) f.table.set_skip(n, *skip);
        // Read back from the table, so the answer also shows the part that was not given: after
        // `skip 3 5` it still names area 3.
        const AreaRecord after = f.table.record(n);
        skip_changed = before.skip_lines != after.skip_lines;
        return "Area " + std::to_string(n) + ": " +
               quoted(std::string(trim_right(view(after.area_name))), charset) + ", " +
               std::to_string(after.skip_lines) + " header lines to skip.\n" +
               picker_view(f.table.count());
      },
      say);
  CommandOutput o;
  o.notes = length_note(file);
  if (skip_changed && find_ignoring_case(compiled_listing_name(n)))
    o.notes += "rukarea: note: " + compiled_listing_name(n) +
               " was compiled before; compile the area again for the new number of header "
               "lines to be skipped\n";
  return o;
}

CommandOutput clear(const Command& c, const Say& say) {
  const long n = parse_area_number(c.area);
  const AreaFile file = change_area_file(
      [&](AreaFile& f) {
        // AreaTable::clear needs a record the list holds. The record is emptied in place, so the
        // areas after it keep their numbers and the picker's range stays the same.
        if (n > f.table.count())
          refuse("area " + std::to_string(n) + " is not in the list, which holds " +
                 std::to_string(f.table.count()) + " areas");
        f.table.clear(n);
        return "Area " + std::to_string(n) +
               " is now an empty record: the picker shows it as an "
               "empty row.\n" +
               picker_view(f.table.count());
      },
      say);
  return {"", length_note(file)};
}

CommandOutput remove(const Command& c, const Say& say) {
  const long n = parse_area_number(c.area);
  change_area_file(
      [&](AreaFile& f) {
        const long count = f.table.count();
        if (f.length > kAreaListBytesRead)
          refuse(f.path + " holds more than the " + std::to_string(kMaxAreaNumber) +
                 " areas a list can hold; 'rukarea export' and 'rukarea import' make it a list "
                 "of those areas only");
        if (n > count)
          refuse("area " + std::to_string(n) + " is not in the list, which holds " +
                 std::to_string(count) + " areas");
        // An area's number is its position, so taking out area 3 of 5 would turn areas 4 and 5
        // into 3 and 4.
        if (n < count)
          refuse("only the last area (" + std::to_string(count) +
                 ") can be removed; 'rukarea clear " + std::to_string(n) + "' empties area " +
                 std::to_string(n));
        f.table.remove_last();
        return "Area " + std::to_string(n) + " removed. " + picker_view(f.table.count());
      },
      say);
  CommandOutput o;
  if (find_ignoring_case(compiled_listing_name(n)))
    o.notes = "rukarea: note: " + compiled_listing_name(n) +
              " stays in the directory; the picker no longer offers it\n";
  return o;
}

CommandOutput header(const Command& c) {
  const long count = header_lines_of(c.file, c.layout);
  std::string kind = entry_kind(c.layout).substr(2);  // without its "a "
  return {std::to_string(count) + " header lines stand before the first " + kind + " of " + c.file +
              " (line " + std::to_string(count + 1) + ").\n",
          ""};
}

CommandOutput export_list(Charset charset) {
  const AreaFile file = read_area_file();
  // The text leaves out a trailing part of a record, so the note is what tells the user of it.
  return {export_text(file.table, charset), length_note(file) + tail_note(file.table)};
}

CommandOutput import_list(const Command& c, Charset charset, const Say& say) {
  // The whole text is read before the list is touched, so a bad line leaves the old list in place.
  // The table is moved from inside the function below, which can therefore hand it over only once.
  AreaTable table = import_text(read_existing_file(c.file, kLongestImportText), charset, c.cut);
  change_area_file(
      [&](AreaFile& f) {
        f.table = std::move(table);
        f.replaced_whole = true;
        return "Imported " + std::to_string(f.table.count()) + " areas. " +
               picker_view(f.table.count());
      },
      say);
  return {};
}

}  // namespace

CommandOutput run_command(const Command& command, Charset charset, const Say& say) {
  switch (command.kind) {
    case CommandKind::kList:
      return list(command, charset);
    case CommandKind::kSet:
    case CommandKind::kSkip:
      return set(command, charset, say);
    case CommandKind::kClear:
      return clear(command, say);
    case CommandKind::kRemove:
      return remove(command, say);
    case CommandKind::kHeader:
      return header(command);
    case CommandKind::kExport:
      return export_list(charset);
    case CommandKind::kImport:
      return import_list(command, charset, say);
    case CommandKind::kFiles:
      return set_area_files(command.area, command.file, say);
    case CommandKind::kCallers:
      // A reset wins over --json, which is then not looked at.
      return command.reset ? reset_caller(*command.reset, say) : list_callers(command.json);
  }
  return {};
}

}  // namespace ruk::area
