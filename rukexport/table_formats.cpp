#include "table_formats.h"

#include <nlohmann/json.hpp>

#include "record_text.h"

namespace ruk::exporter {

namespace {

// The continuation lines joined by line ends, as UTF-8.
std::string extended_description(const Entry& e) {
  std::string out;
  for (std::size_t i = 0; i < e.more.size(); ++i) {
    if (i > 0) out += '\n';
    out += utf8_of_cp437(e.more[i]);
  }
  return out;
}

std::string optional_date(const std::optional<FileDate>& date) {
  return date ? iso_date(*date) : std::string();
}

// A JSON string, escaped by nlohmann-json. Every text is valid UTF-8 (made
// from code page 437) but a whole name from the disk, whose bad bytes are
// replaced.
std::string json_string(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string json_string_or_null(const std::string& text) {
  return text.empty() ? "null" : json_string(text);
}

std::string json_date(const std::optional<FileDate>& date) {
  if (!date) return "null";
  // Appended behind the opening quote: a literal put in front of a
  // temporary string warns (-Wrestrict) in GCC 12's release build.
  std::string quoted(1, '"');
  quoted += iso_date(*date);
  quoted += '"';
  return quoted;
}

// The object of one file on one line, its members in the order of
// kFileFields; written member by member (one object of eleven members per
// file cost twice the time).
std::string file_object(const std::string& area_members, const Entry& e) {
  const EntrySize size = entry_size(e);
  std::string j = area_members;
  j += ",\"record\":" + std::to_string(e.record);
  j += ",\"name\":" + json_string(utf8_of_cp437(trim(view(e.fields.filename))));
  j += ",\"full_name\":" + json_string_or_null(full_name_utf8(e));
  j += ",\"desc\":" + json_string(utf8_of_cp437(field_text(e.fields.description)));
  j += ",\"extdesc\":" + json_string(extended_description(e));
  j += ",\"size\":" + std::to_string(size.bytes);
  j += size.exact ? ",\"size_exact\":true" : ",\"size_exact\":false";
  j += ",\"time\":" + json_date(entry_date(e));
  j += ",\"added\":" + json_date(added_date(e));
  return j + "}";
}

class JsonWriter : public FormatWriter {
 public:
  void begin_document(Output& out) override {
    out.write("[");
    first_ = true;
  }
  void begin_area(Output&, const AreaInfo& area) override {
    area_members_ = "{\"area\":" + std::to_string(area.number) +
                    ",\"area_name\":" + json_string(utf8_of_cp437(area.name));
  }
  void file(Output& out, const AreaInfo&, const Entry& e) override {
    out.write(first_ ? "\n" : ",\n");
    first_ = false;
    out.write(file_object(area_members_, e));
  }
  void end_document(Output& out) override { out.write(first_ ? "]\n" : "\n]\n"); }

 private:
  bool first_ = true;
  std::string area_members_;  // "area" and "area_name" of the area begun
};

class CsvWriter : public FormatWriter {
 public:
  void begin_document(Output& out) override {
    std::string header;
    for (const char* field : kFileFields) {
      if (!header.empty()) header += ',';
      header += csv_field(field);
    }
    out.write(header + "\r\n");
  }
  void file(Output& out, const AreaInfo& area, const Entry& e) override {
    const EntrySize size = entry_size(e);
    const std::string fields[] = {std::to_string(area.number),
                                  utf8_of_cp437(area.name),
                                  std::to_string(e.record),
                                  utf8_of_cp437(trim(view(e.fields.filename))),
                                  full_name_utf8(e),
                                  utf8_of_cp437(field_text(e.fields.description)),
                                  extended_description(e),
                                  std::to_string(size.bytes),
                                  size.exact ? "true" : "false",
                                  optional_date(entry_date(e)),
                                  optional_date(added_date(e))};
    std::string row;
    for (const std::string& f : fields) {
      if (!row.empty()) row += ',';
      row += csv_field(f);
    }
    out.write(row + "\r\n");
  }
};

}  // namespace

std::string csv_field(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::unique_ptr<FormatWriter> make_json_writer() {
  return std::make_unique<JsonWriter>();
}

std::unique_ptr<FormatWriter> make_csv_writer() {
  return std::make_unique<CsvWriter>();
}

}  // namespace ruk::exporter
