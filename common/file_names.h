// Data file names, matched without regard to case.
//
// Listings written on other systems arrive as DIR5A, dir5a or Dir5a; all of
// them are the same file to these programs. Only the letters a to z fold.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ruk {

inline constexpr std::string_view kAreaListName = "Arealist.Dat";

// "Dir" + area number in decimal + "a": the name a compiler creates for an
// area's compiled listing. The name comes from the number alone, so no path
// can be smuggled in through it.
std::string compiled_listing_name(long area);

// True when a and b are equal with the letters a to z folded.
bool same_name_ignoring_case(std::string_view a, std::string_view b);

/// `name` with the letters a to z folded to A to Z: two names are the same
/// file to these programs when their folded names are equal.
std::string folded_name(std::string_view name);

// Every entry of the directory of `path` whose name matches the last
// component of `path` without regard to case, as paths (directory part as
// given). The exact spelling, when present, comes first.
std::vector<std::string> find_all_ignoring_case(const std::string& path);

// The path of an existing file named `path` without regard to case: `path`
// itself when it exists as typed, otherwise the first case-insensitive match.
std::optional<std::string> find_ignoring_case(const std::string& path);

// The other spellings of the data files of the current directory, read in
// one pass over the directory when a compiler run starts, so that the run
// costs the same for every area however many files the directory holds.
// Only names that fold to a compiled listing's name or to the area list's
// and are not spelt as the compilers spell them ("DIR5A", "arealist.dat")
// are kept: the index stays small. The same pass removes the temporaries
// that killed runs left behind (atomic_file.h).
class DataFileNames {
 public:
  DataFileNames();

  // Where the file the compilers call `name` ("Dir5a", "Arealist.Dat")
  // stands now: `name` itself when it exists as spelt, else the first other
  // spelling found, else `name` (a new file). The spellings besides the
  // chosen one are put into `others`.
  std::string place_of(const std::string& name, std::vector<std::string>& others) const;
  // After the file was replaced under `kept` and its other spellings
  // removed: `kept` is what stands now.
  void replaced(const std::string& name, const std::string& kept);

 private:
  // Folded name -> its other spellings, as found by the pass.
  std::unordered_map<std::string, std::vector<std::string>> others_;
};

}  // namespace ruk
