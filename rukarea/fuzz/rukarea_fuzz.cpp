// libFuzzer target for rukarea's text formats. The input: an options byte,
// then the bytes. Options bit 0: the single-byte character set instead of
// UTF-8; bit 1: the bytes are an area list (cut to whole records), else an
// export text. Checked: an area list exported and imported again is the same
// bytes; an export text is imported or refused (a Failure), and what it
// imports comes through export and import unchanged; the header-line count
// of the bytes, in either layout, names a line that is an entry.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "export_format.h"
#include "failure.h"
#include "fuzz/fuzz_check.h"
#include "header_detection.h"

namespace {

using namespace ruk;
using namespace ruk::area;

using fuzz::broken;

void round_trip(const AreaTable& table, Charset charset) {
  const std::string text = export_text(table, charset);
  try {
    if (import_text(text, charset, false).bytes() != table.bytes())
      broken("export then import changed the list");
  } catch (const Failure& f) {
    broken(std::string("import refused an export: ") + f.what());
  }
}

// The line `index` (0-based) of a listing, its lines ended as the compilers
// end them.
std::string_view line_at(std::string_view s, long index) {
  std::size_t start = 0;
  for (long i = 0; i < index; ++i) {
    const std::size_t end = s.find_first_of("\r\n", start);
    start = end + 1 + (s[end] == '\r' && end + 1 < s.size() && s[end + 1] == '\n');
  }
  const std::size_t end = s.find_first_of("\r\n", start);
  return s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const Charset charset = (options & 1) ? Charset::kSingleByte : Charset::kUtf8;

  if (options & 2) {
    round_trip(AreaTable(std::string(bytes.substr(0, bytes.size() / 44 * 44))), charset);
  } else {
    try {
      round_trip(import_text(bytes, charset, (options & 4) != 0), charset);
    } catch (const Failure&) {
      // A refused text: nothing to carry further.
    }
  }
  for (const ListingLayout layout : {ListingLayout::kPcboard, ListingLayout::kWildcat}) {
    if (const auto n = count_header_lines(bytes, layout);
        n && !is_entry_line(line_at(bytes, *n), layout))
      broken("the line after the header lines is no entry");
  }
  return 0;
}
