/*
 * Searches the compiled listings of all areas for a text already folded to upper case.
 * search_all_areas() maps area numbers to files once, then reads each listing in chunks through
 * one shared buffer and gives each chunk to find_in_listing(). That scans the raw bytes with
 * memchr and turns matching records into entry numbers counted within the chunk. The caller adds
 * the records before the chunk and mends entries whose continuations run across a chunk border,
 * which works because chunks and hits both come in file order.
 */
#include "all_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "atomic_file.h"
#include "compiled_listing.h"
#include "file_names.h"
#include "keys.h"

namespace ruk::viewer {

namespace {

// Where the two searched fields lie in a record.
constexpr std::size_t kNameEnd = 12;
// The ends are exclusive: the name takes columns 0 to 11, the description columns 25 to 77.
constexpr std::size_t kDescriptionStart = 25, kDescriptionEnd = 78;

inline char fold(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

inline bool is_blank_name(const char* record) {
  for (std::size_t i = 0; i < kNameEnd; ++i)
    if (record[i] != ' ') return false;
  return true;
}

// A filler record has the mark in its first byte and blanks in the rest of the name field, so
// is_blank_name() is false for it.
inline bool is_filler_record(const char* record) {
  if (static_cast<unsigned char>(record[0]) != kFillerMark) return false;
  for (std::size_t i = 1; i < kNameEnd; ++i)
    if (record[i] != ' ') return false;
  return true;
}

// The records holding `folded` at a candidate start found by memchr for one
// spelling of its first character, in file order. The whole listing is
// scanned at once: memchr over the file is far faster than a call per
// field, and a start is kept only where the text lies wholly in a field.
void scan_for(const char* data, std::size_t size, int first, std::string_view folded,
              std::vector<std::int32_t>& out) {
  const std::size_t n = folded.size();
  const char* p = data;
  const char* const end = data + size;
  while (p < end && (p = static_cast<const char*>(
                         std::memchr(p, first, static_cast<std::size_t>(end - p)))) != nullptr) {
    const auto at = static_cast<std::size_t>(p - data);
    const std::size_t record = at / kFileRecordSize;
    const std::size_t column = at % kFileRecordSize;
    // A text of 3 characters at column 9 ends at 12 and counts; at column 10 it would run out of
    // the name field and does not. This bound also keeps the comparison below inside the record.
    const bool in_field =
        column + n <= kNameEnd || (column >= kDescriptionStart && column + n <= kDescriptionEnd);
    if (in_field) {
      std::size_t i = 1;
      while (i < n && fold(p[i]) == folded[i]) ++i;
      if (i == n) {
        out.push_back(static_cast<std::int32_t>(record + 1));
        p = data + (record + 1) * kFileRecordSize;  // one hit per record
        continue;
      }
    }
    ++p;
  }
}

}  // namespace

void find_in_listing(const char* data, long records, std::string_view folded,
                     std::vector<std::int32_t>& hits, std::vector<std::int32_t>& scratch) {
  if (folded.empty() || records <= 0) return;
  const std::size_t size = static_cast<std::size_t>(records) * kFileRecordSize;
  const auto first = static_cast<unsigned char>(folded[0]);
  scratch.clear();
  scan_for(data, size, first, folded, scratch);
  // A letter has two spellings, 32 apart, and needs a second scan; any other first character is
  // covered by one.
  if (first >= 'A' && first <= 'Z') {
    const std::size_t one = scratch.size();
    scan_for(data, size, first + 32, folded, scratch);
    // Each scan's records are in ascending order, so a merge restores file order. A record found
    // by both scans then stands twice in a row, and `last` below drops the second.
    std::inplace_merge(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(one),
                       scratch.end());
  }
  std::int32_t last = 0;
  for (std::int32_t record : scratch) {
    const char* r = data + static_cast<std::size_t>(record - 1) * kFileRecordSize;
    if (is_filler_record(r)) continue;
    // A continuation's entry is the nearest record before it with a name.
    while (record > 1 && is_blank_name(r)) {
      // With a name in record 5 and blanks in 6 and 7, hits in 6 and 7 both walk back to 5, which
      // is added once. The walk stops at record 1 even if that is blank, leaving
      // search_all_areas() to look further back.
      --record;
      r -= kFileRecordSize;
    }
    if (record == last || is_filler_record(r)) continue;
    hits.push_back(record);
    last = record;
  }
}

std::unordered_map<long, std::string> listing_files_by_area() {
  std::unordered_map<long, std::string> files;
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir("."), ::closedir);
  if (!d) return files;
  while (const dirent* e = ::readdir(d.get())) {
    const std::string_view name(e->d_name);
    // "Dir", one to five digits and the closing letter make 5 to 9 characters.
    if (name.size() < 5 || name.size() > 9 || !same_name_ignoring_case(name.substr(0, 3), "Dir") ||
        fold(name.back()) != 'A')
      continue;
    long area = 0;
    bool digits = true;
    for (const char c : name.substr(3, name.size() - 4)) {
      if (c < '0' || c > '9') digits = false;
      area = area * 10 + (c - '0');
    }
    // A leading zero is refused, so "Dir07a" does not pass for area 7.
    if (!digits || area < 1 || name[3] == '0') continue;
    const std::string spelt = compiled_listing_name(area);
    auto [it, added] = files.emplace(area, std::string(name));
    // readdir() gives no fixed order, so the compilers' spelling replaces another one found
    // earlier.
    if (!added && name == spelt) it->second = spelt;
  }
  return files;
}

namespace {

// Takes keys until an Esc or until none is left; other keys read on the way are dropped.
bool esc_waiting(Console& console) {
  for (Key k = console.read_key(); !k.is_none(); k = console.read_key())
    if (k == key::kEsc) return true;
  return false;
}

}  // namespace

std::vector<AreaHit> search_all_areas(Console& console, long last_area, std::string_view folded,
                                      bool& stopped, void (*progress)(Screen&, long, long),
                                      bool confined) {
  stopped = false;
  std::vector<AreaHit> hits;
  const std::unordered_map<long, std::string> files = listing_files_by_area();
  std::vector<char> buffer;
  std::vector<std::int32_t> found, scratch;
  for (long area = 1; area <= last_area; ++area) {
    if (progress) progress(console.screen(), area, last_area);
    console.refresh();
    // Esc is looked for before the area is read, so that area adds no hits.
    if (esc_waiting(console)) {
      stopped = true;
      break;
    }
    const auto it = files.find(area);
    if (it == files.end() || (confined && link_leads_out(it->second))) continue;
    long last_entry = 0;  // the last entry of the chunks read before
    read_listing(
        it->second, buffer, [](const struct stat&) {},
        [&](long before, long records) {
          found.clear();
          find_in_listing(buffer.data(), records, folded, found, scratch);
          for (const std::int32_t record : found) {
            // Turns a number within the chunk into one within the file: record 2 of the second
            // chunk is 65536 + 2 = 65538.
            long hit = record + before;
            // A continuation that opens the chunk continues an entry before it.
            if (record == 1 && last_entry > 0 && is_blank_name(buffer.data())) hit = last_entry;
            // An entry may be found in one chunk and again through its continuation at the start
            // of the next; both give the same number and stand next to each other.
            if (!hits.empty() && hits.back().area == area && hits.back().record == hit) continue;
            hits.push_back({static_cast<std::int32_t>(area), static_cast<std::int32_t>(hit)});
          }
          // This runs after the hits are handled, since they need the value from the earlier
          // chunks. A chunk without any named entry leaves it as it was, so an entry may continue
          // over several chunks.
          for (long k = records; k >= 1; --k) {
            const char* r = buffer.data() + static_cast<std::size_t>(k - 1) * kFileRecordSize;
            if (!is_blank_name(r) && !is_filler_record(r)) {
              last_entry = before + k;
              break;
            }
          }
        });
  }
  return hits;
}

}  // namespace ruk::viewer
