#include "area_list.h"

#include <cstring>
#include <string>

#include "file_names.h"

namespace ruk {

void encode(const AreaRecord& r, std::uint8_t out[kAreaRecordSize]) {
  std::memcpy(out, r.area_name, 42);
  const auto v = static_cast<std::uint16_t>(r.skip_lines);
  out[42] = static_cast<std::uint8_t>(v & 0xFF);
  out[43] = static_cast<std::uint8_t>(v >> 8);
}

AreaRecord decode_area_record(const std::uint8_t in[kAreaRecordSize]) {
  AreaRecord r;
  std::memcpy(r.area_name, in, 42);
  r.skip_lines = static_cast<std::int16_t>(static_cast<std::uint16_t>(in[42] | (in[43] << 8)));
  return r;
}

AreaList AreaList::open_for_update() {
  const std::string name(kAreaListName);
  const auto found = find_ignoring_case(name);
  return AreaList(RecordFile(found.value_or(name), kAreaRecordSize, OpenMode::kReadWrite));
}

AreaList AreaList::open_read_only() {
  const std::string name(kAreaListName);
  const auto found = find_ignoring_case(name);
  return AreaList(RecordFile(found.value_or(name), kAreaRecordSize, OpenMode::kReadOnly));
}

AreaRecord AreaList::read(long n) {
  std::uint8_t buf[kAreaRecordSize];
  file_.read(n, buf);
  return decode_area_record(buf);
}

void AreaList::write(long n, const AreaRecord& r) {
  std::uint8_t buf[kAreaRecordSize];
  encode(r, buf);
  file_.write(n, buf);
}

}  // namespace ruk
