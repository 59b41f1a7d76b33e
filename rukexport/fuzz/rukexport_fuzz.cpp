// libFuzzer target for rukexport's formats: any compiled listing (the
// input's whole records) and an area name (its first 42 bytes) written in
// every format. Checked: the JSON parses and holds one object per file,
// the CSV reads back as a header and one row of eleven fields per file,
// the HTML has one row per file and no tag but its own (every text
// escaped), and the code page 437 formats have no line end but CR LF.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "area_files.h"
#include "format_writer.h"
#include "fuzz/fuzz_check.h"
#include "output.h"

namespace {

using namespace ruk::exporter;
using ruk::fuzz::broken;

void write_whole(const char* name, std::string_view bytes) {
  FILE* f = std::fopen(name, "wb");
  if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
    broken(std::string("write ") + name);
  std::fclose(f);
}

// The document `format` makes of area 1, and its number of files.
std::string document(Format format, const AreaInfo& area, long& files) {
  const int fd = ::memfd_create("rukexport-fuzz", MFD_CLOEXEC);
  if (fd < 0) broken("memfd_create");
  {
    Output out(fd, "memory");
    const auto writer = make_writer(format, {false, "/f/{area}/"});
    AreaFiles listing(1, FullDataNames::read());
    writer->begin_document(out);
    writer->begin_area(out, area);
    AreaSummary summary;
    Entry e;
    while (listing.next(e)) {
      add_to_summary(summary, e);
      writer->file(out, area, e);
    }
    writer->end_area(out, area, summary);
    writer->end_document(out);
    out.flush();
    files = summary.files;
  }
  std::string text(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
  if (::pread(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
    broken("read back");
  ::close(fd);
  return text;
}

std::size_t count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + what.size()))
    ++n;
  return n;
}

void check_csv(const std::string& text, long files) {
  long rows = 0;
  int fields = 1;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
        ++i;
      else if (c == '"')
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      ++fields;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      if (fields != 11) broken("a CSV row without eleven fields");
      fields = 1;
      ++rows;
      ++i;
    } else {
      broken("CSV text outside quotes");
    }
  }
  if (rows != files + 1) broken("CSV rows are not the files and a header");
}

void check_html(const std::string& text, long files) {
  if (count(text, "<tr>") != static_cast<std::size_t>(files) + 1) broken("HTML rows");
  if (count(text, "<script") != 1) broken("a script in the HTML text");
  // Every "<" opens one of the page's own tags.
  for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
    const std::string_view rest = std::string_view(text).substr(at + 1);
    static constexpr std::string_view kOwn[] = {
        "!DOCTYPE", "html",     "/html", "head",   "/head",  "meta",  "title",  "/title",
        "style",    "/style",   "body",  "/body",  "p>",     "p ",    "/p>",    "a ",
        "/a>",      "h1",       "/h1",   "table",  "/table", "thead", "/thead", "tbody",
        "/tbody",   "tr>",      "/tr>",  "th>",    "/th>",   "td",    "/td>",   "br>",
        "script>",  "/script>", "label", "/label", "input",  "span",  "/span"};
    bool own = false;
    for (std::string_view tag : kOwn) own = own || rest.substr(0, tag.size()) == tag;
    // The script's own comparisons ("i<rows") stand in it, not in text.
    own = own || rest.substr(0, 4) == "rows";
    if (!own) broken("a tag that is not the page's own: " + std::string(rest.substr(0, 20)));
  }
}

void check_lines(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) broken("a bare LF");
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) broken("a bare CR");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ruk::fuzz::enter_scratch_dir();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view name = input.substr(0, std::min<std::size_t>(42, input.size()));
  const std::string_view records = input.substr(name.size());
  write_whole("Dir1a", records.substr(0, records.size() / 80 * 80));
  AreaInfo area{1, std::string(name)};
  long files = 0;
  const auto json = nlohmann::json::parse(document(Format::json, area, files), nullptr, false);
  if (json.is_discarded() || !json.is_array() || static_cast<long>(json.size()) != files)
    broken("the JSON is no array of the files");
  check_csv(document(Format::csv, area, files), files);
  check_html(document(Format::html, area, files), files);
  for (Format f : {Format::files_bbs, Format::descript_ion, Format::master})
    check_lines(document(f, area, files));
  return 0;
}
