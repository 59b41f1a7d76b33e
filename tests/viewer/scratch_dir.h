// A temporary directory made the current one for a test (temp_dir.h), with
// writers for the data files the viewer reads.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "area_list.h"
#include "compiled_listing.h"
#include "file_names.h"
#include "fixed_text.h"
#include "temp_dir.h"

namespace ruk::testing {

class ScratchDir : public TempDir {
 public:
  // "Arealist.Dat" with one 44-byte record per name, then `tail` raw bytes.
  void write_area_list(const std::vector<std::string>& names, const std::string& tail = "") const {
    std::string bytes;
    for (const std::string& name : names) {
      AreaRecord r;
      assign(r.area_name, name);
      r.skip_lines = 0;
      std::uint8_t buf[kAreaRecordSize];
      encode(r, buf);
      bytes.append(reinterpret_cast<const char*>(buf), kAreaRecordSize);
    }
    write_file("Arealist.Dat", bytes + tail);
  }

  // "Dir" + area + "a" with `records` entries.
  void write_listing(long area, int records) const {
    std::string bytes;
    for (int k = 1; k <= records; ++k) {
      FileRecord r = blank_file_record();
      assign(r.filename, "FILE" + std::to_string(k) + ".ZIP");
      assign(r.size_text, "  12 ");
      assign(r.date, "Mar 93");
      assign(r.description, "Entry " + std::to_string(k));
      r.dl_factor = 12;
      std::uint8_t buf[kFileRecordSize];
      encode(r, buf);
      bytes.append(reinterpret_cast<const char*>(buf), kFileRecordSize);
    }
    write_file(compiled_listing_name(area), bytes);
  }

  void write_file(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path() / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + name);
  }

  // The names in the directory, for "nothing was created" checks.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path()))
      names.insert(e.path().filename().string());
    return names;
  }
};

}  // namespace ruk::testing
