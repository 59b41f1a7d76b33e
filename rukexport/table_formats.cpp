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

nlohmann::ordered_json file_object(const AreaInfo& area, const Entry& e) {
  const EntrySize size = entry_size(e);
  const auto date = entry_date(e);
  nlohmann::ordered_json j;
  j["area"] = area.number;
  j["area_name"] = utf8_of_cp437(area.name);
  j["record"] = e.record;
  j["name"] = utf8_of_cp437(trim(view(e.fields.filename)));
  const std::string full_name = full_name_utf8(e);
  j["full_name"] = full_name.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(full_name);
  j["desc"] = utf8_of_cp437(field_text(e.fields.description));
  j["extdesc"] = extended_description(e);
  j["size"] = size.bytes;
  j["size_exact"] = size.exact;
  j["time"] = date ? nlohmann::ordered_json(iso_date(*date)) : nlohmann::ordered_json();
  const auto added = added_date(e);
  j["added"] = added ? nlohmann::ordered_json(iso_date(*added)) : nlohmann::ordered_json();
  return j;
}

class JsonWriter : public FormatWriter {
 public:
  void begin_document(Output& out) override {
    out.write("[");
    first_ = true;
  }
  void file(Output& out, const AreaInfo& area, const Entry& e) override {
    out.write(first_ ? "\n" : ",\n");
    first_ = false;
    // Every text is valid UTF-8 (made from code page 437); a full name from
    // the disk that is not is written with its bad bytes replaced.
    out.write(file_object(area, e).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  void end_document(Output& out) override { out.write(first_ ? "]\n" : "\n]\n"); }

 private:
  bool first_ = true;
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
