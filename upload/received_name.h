// The name a caller's uploaded file gets in the upload area.
//
// A ZMODEM sender names each file itself, and a hostile one names it
// "../../etc/x", "/etc/passwd", ".profile" or with terminal control bytes.
// Only the name's last component is kept, after a "/" or a DOS "\"; it is
// taken as it is when it fits an entry, else the area lists it under the
// short form (short_name.h) that the door finds it by, the long name kept
// as the first words of its description. Everything here is pure: the
// area's names are handed in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ruk::upload {

// The longest name a Linux file system keeps (NAME_MAX).
inline constexpr std::size_t kLongestFileName = 255;

struct NameVerdict {
  /// Why the file is refused, in words for the caller and the log; empty
  /// when it is taken.
  std::string refusal;
  /// The name the file gets in the area's directory.
  std::string name;
  /// The name its entry is listed under: `name`, or its short form.
  std::string listed;
  /// `name` when `listed` is its short form, for the description; else "".
  std::string long_name;
};

/// The verdict on `received`, the name the sender gave, for an area whose
/// directory and listing hold `area_names` (files on disk and entries).
/// Refused: a name with no last component, one with a control byte, one
/// beginning with a full stop or holding "..", one longer than
/// kLongestFileName, the name of a description file (FILE_ID.DIZ,
/// DESCRIPT.ION ...) and one whose name or listed name an area name
/// already answers to without regard to case.
NameVerdict check_received_name(std::string_view received,
                                const std::vector<std::string>& area_names);

}  // namespace ruk::upload
