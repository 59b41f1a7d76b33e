#include "description_files.h"

#include <algorithm>

#include "description_text.h"
#include "listing_forms.h"

namespace ruk::scan {

namespace {

// The lines of a text, ended by CR LF, LF or CR, without their line ends.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string_view skip_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// The several-line form of a DESCRIPT.ION description (ending in 04 C2):
// "\n" a line end, "\\" a backslash.
std::string unfold_several_lines(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
      out += text[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// No file name is longer (NAME_MAX), and no description needs more text
// than a FILE_ID.DIZ may have; the rest of a longer one is left out.
constexpr std::size_t kMaxNameBytes = 255;
constexpr std::size_t kMaxEntryBytes = 64 * 1024;

// Collects the raw text of each named entry, then cleans it.
class Collector {
 public:
  void start(std::string_view name, std::string_view text) {
    current_ = nullptr;
    if (name.size() > kMaxNameBytes) return;
    const std::string key = folded_name(name);
    if (key.empty() || raw_.count(key) != 0) return;  // the first line naming a file wins
    current_ = &raw_[key];
    append(text);
    order_.push_back(key);
  }
  void add_line(std::string_view text) {
    if (current_ == nullptr) return;
    append("\n");
    append(text);
  }
  void stop() { current_ = nullptr; }
  DescriptionMap finish() {
    DescriptionMap map;
    for (const std::string& key : order_) {
      std::vector<std::string> lines = clean_description(raw_[key]);
      if (!lines.empty()) map.emplace(key, std::move(lines));
    }
    return map;
  }

 private:
  void append(std::string_view text) {
    *current_ += text.substr(0, kMaxEntryBytes - std::min(kMaxEntryBytes, current_->size()));
  }

  std::unordered_map<std::string, std::string> raw_;
  std::vector<std::string> order_;
  std::string* current_ = nullptr;
};

}  // namespace

std::string folded_name(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

DescriptionMap read_descript_ion(std::string_view text) {
  Collector entries;
  for (std::string_view line : split_lines(text)) {
    if (line.empty()) continue;
    if (line.front() == ' ' || line.front() == '\t') {
      entries.add_line(skip_blanks(line));
      continue;
    }
    std::string_view name, rest;
    if (line.front() == '"') {
      const std::size_t close = line.find('"', 1);
      if (close == std::string_view::npos) {
        entries.stop();
        continue;
      }
      name = line.substr(1, close - 1);
      rest = line.substr(close + 1);
    } else {
      const std::size_t blank = line.find_first_of(" \t");
      name = line.substr(0, blank);
      rest = blank == std::string_view::npos ? std::string_view{} : line.substr(blank);
    }
    rest = skip_blanks(rest);
    if (rest.size() >= 2 && rest.substr(rest.size() - 2) == "\x04\xC2") {
      entries.start(name, unfold_several_lines(rest.substr(0, rest.size() - 2)));
      entries.stop();  // the form holds all its lines in one
    } else {
      entries.start(name, rest);
    }
  }
  return entries.finish();
}

DescriptionMap read_files_bbs(std::string_view text) {
  Collector entries;
  for (std::string_view line : split_lines(text)) {
    if (skip_blanks(line).empty()) {
      entries.stop();
    } else if (line.front() == '\t' || files_bbs::begins_continuation(line.front())) {
      std::string_view more = skip_blanks(line);
      if (!more.empty() && more.front() == files_bbs::kBar) more = skip_blanks(more.substr(1));
      entries.add_line(more);
    } else {
      const std::size_t blank = line.find_first_of(" \t");
      const std::string_view name = line.substr(0, blank);
      entries.start(name, blank == std::string_view::npos ? std::string_view{}
                                                          : skip_blanks(line.substr(blank)));
    }
  }
  return entries.finish();
}

}  // namespace ruk::scan
