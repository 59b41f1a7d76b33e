#include "listing_formats.h"

#include "listing_forms.h"
#include "record_text.h"

namespace ruk::exporter {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The record's name without its padding, as a line may carry it.
std::string entry_name(const Entry& e) {
  return line_safe(trim(view(e.fields.filename)));
}

class FilesBbsWriter : public FormatWriter {
 public:
  void file(Output& out, const AreaInfo&, const Entry& e) override {
    std::string line =
        files_bbs::entry_line(entry_name(e), line_safe(field_text(e.fields.description)));
    line += kLineEnd;
    for (const std::string& more : e.more) {
      line += files_bbs::continuation_line(line_safe(more));
      line += kLineEnd;
    }
    out.write(line);
  }
};

// The name as DESCRIPT.ION has it: the full name where known, in quotes
// where it holds a blank.
std::string descript_ion_name(const Entry& e) {
  std::string name = e.details.name.empty() ? entry_name(e) : line_safe(e.details.name);
  if (name.find(' ') != std::string::npos) name = "\"" + name + "\"";
  return name;
}

// One line of the several-line form: a backslash doubled.
void append_escaped(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\\') out += '\\';
    out += c;
  }
}

constexpr std::string_view kSeveralLineMark = "\x04\xC2";

class DescriptIonWriter : public FormatWriter {
 public:
  void file(Output& out, const AreaInfo&, const Entry& e) override {
    const std::string description = line_safe(field_text(e.fields.description));
    const bool ends_in_mark = description.size() >= 2 &&
                              description.compare(description.size() - 2, 2, kSeveralLineMark) == 0;
    std::string line = descript_ion_name(e);
    if (e.more.empty() && !ends_in_mark) {
      if (!description.empty()) line += ' ' + description;
    } else {
      line += ' ';
      append_escaped(line, description);
      for (const std::string& more : e.more) {
        line += "\\n";
        append_escaped(line, line_safe(more));
      }
      line += kSeveralLineMark;
    }
    out.write(line + std::string(kLineEnd));
  }
};

class MasterWriter : public FormatWriter {
 public:
  void begin_area(Output& out, const AreaInfo& area) override {
    out.write("**** " + line_safe(area.name) + std::string(kLineEnd) + std::string(kLineEnd));
  }
  void file(Output& out, const AreaInfo&, const Entry& e) override {
    std::string lines = master_entry_line(e) + std::string(kLineEnd);
    for (const std::string& more : e.more)
      lines += std::string(trim_right(wildcat::continuation_line(line_safe(more)))) +
               std::string(kLineEnd);
    out.write(lines);
  }
};

}  // namespace

std::string master_entry_line(const Entry& e) {
  // A blank date is written as the one date the compilers read as none
  // (01/../01); blank columns would repeat the date above.
  const auto date = entry_date(e);
  const std::string line = wildcat::entry_line(
      line_safe(view(e.fields.filename)), line_safe(view(e.fields.size_text).substr(0, 4)),
      date ? listing_date(*date) : std::string("01/01/01"), line_safe(view(e.fields.description)));
  return std::string(trim_right(line));
}

std::unique_ptr<FormatWriter> make_files_bbs_writer() {
  return std::make_unique<FilesBbsWriter>();
}

std::unique_ptr<FormatWriter> make_descript_ion_writer() {
  return std::make_unique<DescriptIonWriter>();
}

std::unique_ptr<FormatWriter> make_master_writer() {
  return std::make_unique<MasterWriter>();
}

}  // namespace ruk::exporter
