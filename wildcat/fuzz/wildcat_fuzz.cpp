// libFuzzer target for rukms: any listing, with or without /L and /A, any
// header-line count. The first input byte picks the options, the rest is the
// listing. Checked: no crash or sanitizer report, the reader splits lines by
// the rules at any buffer size, every file holds whole records, every record
// is an entry line's (a full stop in its name, no line end in it), and
// without /L exactly the entry lines become records.
#include <cstddef>
#include <cstdint>

#include "failure.h"
#include "fuzz_support.h"
#include "rukms_run.h"
#include "test_console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ruk;
  if (size == 0) return 0;
  const auto [options, listing] = fuzz::begin_compiler_run(data, size);

  const bool markers = options & 1, names = options & 2;
  const int skip = static_cast<int>((options >> 2) & 3) - 1;  // -1 to 2
  fuzz::write_bytes("LIST.TXT", listing);
  fuzz::set_skip_lines(skip);
  std::vector<std::string> args = {"list.txt", "1"};
  if (markers) args.push_back("/L");
  if (names) args.push_back("/a");
  testing::TestConsole console;
  console.terminal = options & 0x10;
  StringOutput out;
  try {
    if (run_rukms(console, args, out) != 0) fuzz::broken("not complete");
  } catch (const Failure& f) {
    fuzz::broken("failure " + std::to_string(f.number()) + ": " + f.what());
  }

  std::size_t records = 0;
  for (const auto& [name, bytes] : fuzz::compiled_listings()) {
    for (std::size_t i = 0; i < bytes.size(); i += 80) {
      const std::string_view rec(bytes.data() + i, 80);
      fuzz::check_no_line_ends(rec);
      if (rec.substr(0, 12).find('.') == std::string_view::npos) fuzz::broken("no entry");
      ++records;
    }
  }
  if (std::filesystem::exists("Arealist.Dat") &&
      std::filesystem::file_size("Arealist.Dat") % 44 != 0)
    fuzz::broken("partial area record");
  if (!markers) {
    const auto lines = fuzz::lines_by_the_rules(listing);
    std::size_t entries = 0;
    for (std::size_t i = skip < 0 ? lines.size() : static_cast<std::size_t>(skip); i < lines.size();
         ++i)
      entries += lines[i].substr(0, 12).find('.') != std::string::npos;
    if (entries != records) fuzz::broken("entry count");
  }
  return 0;
}
