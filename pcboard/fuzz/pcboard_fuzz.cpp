// libFuzzer target for rukdor: any listing, any header-line count. The first
// input byte picks the count and the console, the rest is the listing.
// Checked: no crash or sanitizer report, the reader splits lines by the rules
// at any buffer size, the compiled listing holds whole records, one per line
// after the header lines, padded with filler records to 8, and no record
// holds a line end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "compiled_listing.h"
#include "failure.h"
#include "fuzz_support.h"
#include "rukdor_run.h"
#include "test_console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ruk;
  if (size == 0) return 0;
  const auto [options, listing] = fuzz::begin_compiler_run(data, size);

  const int skip = static_cast<int>(options & 3) - 1;  // -1 to 2
  fuzz::write_bytes("LIST.TXT", listing);
  fuzz::set_skip_lines(skip);
  testing::TestConsole console;
  console.terminal = options & 4;
  StringOutput out;
  try {
    if (run_rukdor(console, {"list.txt", "1"}, out) != 0) fuzz::broken("not complete");
  } catch (const Failure& f) {
    fuzz::broken("failure " + std::to_string(f.number()) + ": " + f.what());
  }

  const auto files = fuzz::compiled_listings();
  if (files.size() != 1) fuzz::broken("not one compiled listing");
  const std::string& bytes = files.front().second;
  const auto lines = fuzz::lines_by_the_rules(listing);
  const std::size_t stored =
      skip < 0 || static_cast<std::size_t>(skip) >= lines.size() ? 0 : lines.size() - skip;
  if (bytes.size() != 80 * std::max<std::size_t>(stored, 8)) fuzz::broken("record count");
  for (std::size_t i = 0; i < bytes.size(); i += 80) {
    std::uint8_t raw[kFileRecordSize];
    std::memcpy(raw, bytes.data() + i, kFileRecordSize);
    const FileRecord r = decode_file_record(raw);
    if (i / 80 < stored) {
      fuzz::check_no_line_ends(std::string_view(bytes.data() + i, 80));
    } else if (!is_filler(r)) {
      fuzz::broken("no filler record behind the lines");
    }
  }
  return 0;
}
