#include "record_printer.h"

#include "failure.h"
#include "fixed_text.h"
#include "panel_note.h"
#include "size_text.h"

namespace ruk::viewer {

std::string printed_line(const FileRecord& r) {
  std::string line;
  line.reserve(82);
  line += view(r.filename);
  line += ' ';
  line += trim_right(view(r.size_text));
  line += size_unit(view(r.size_text), r.dl_factor) != 0 ? " " : "K ";
  line += view(r.date);
  line += ' ';
  line += view(r.description);
  return line;
}

bool print_record(Printer& printer, const FileRecord& r) {
  return printer.print_line(printed_line(r));
}

namespace {

bool is_printer_failure(int number) {
  return number == failure::kDeviceTimeout || number == failure::kDeviceFault ||
         number == failure::kOutOfPaper;
}

// True when the record went out; a printer failure is false.
bool try_print(Printer& printer, const FileRecord& r) {
  try {
    return print_record(printer, r);
  } catch (const Failure& f) {
    if (!is_printer_failure(f.number())) throw;
    return false;  // told in the panel by the caller
  }
}

}  // namespace

void print_current(Console& console, BrowserState& state, Printer& printer) {
  if (state.real.count() == 0) return;
  bool printed = printer.attached();
  // The entry's lines: its record, then its continuation records.
  const long last = state.entries.last_row(state.entries.number_of(state.current));
  for (long row = state.current; printed && row <= last; ++row)
    printed = try_print(printer, state.listing.read(state.real.record(row)));
  if (!printed) show_note(console, state, BrowserState::Note::kPrinterNotReady);
}

}  // namespace ruk::viewer
