// One run of rukarea as its command line asks for it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "header_detection.h"

namespace ruk::area {

enum class CommandKind {
  kList,
  kSet,
  kSkip,
  kClear,
  kRemove,
  kHeader,
  kExport,
  kImport,
  kFiles,
  kCallers
};

struct Command {
  CommandKind kind = CommandKind::kList;
  std::string directory;  // -C: the directory to work in; empty for the current one
  bool json = false;      // list
  // The texts as given; the numbers are checked when the command runs, so
  // that every refusal comes through the one failure path.
  std::string area;                                // set, skip, clear, remove
  std::vector<std::string> name_words;             // set
  std::optional<std::string> skip;                 // set --skip, skip K
  std::optional<std::string> skip_from;            // set --skip-from LISTING
  bool cut = false;                                // set, import
  ListingLayout layout = ListingLayout::kPcboard;  // header, set --skip-from
  std::string file;                                // header LISTING, import FILE, files DIR
  std::optional<std::string> reset;                // callers --reset ID
};

}  // namespace ruk::area
