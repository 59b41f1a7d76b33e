// F5: the current record as one line on the printer LPT1.
#pragma once

#include <string>

#include "browser_state.h"
#include "compiled_listing.h"
#include "console.h"
#include "printer.h"

namespace ruk::viewer {

// filename (12) + " " + size_text without trailing blanks + "K " + date (8)
// + " " + description (53, trailing blanks kept). Unlike the screen, the
// size and date show even when the size is blank or "0K".
std::string printed_line(const FileRecord& r);

// Sends printed_line(r); the printer adds CR LF. A printer that is not
// ready raises its failure; a door's printer returns false instead.
bool print_record(Printer& printer, const FileRecord& r);

/// F5: prints the current entry, a line for each of its records. A printer that is not ready
/// (timeout, fault, out of paper), or none at all (a door without RUK_PRINTER), is told in the
/// search panel with a tone, and the browser goes on. With no real records nothing happens. Other
/// failures propagate.
void print_current(Console& console, BrowserState& state, Printer& printer);

}  // namespace ruk::viewer
