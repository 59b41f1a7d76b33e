/*
 * Cuts a sender's name to its last component, refuses it at the first rule it breaks, then
 * compares it and its listed form with the area's names. A clash refuses it too, so a verdict
 * carries either a reason or the names.
 */
#include "received_name.h"

#include "directory_scan.h"
#include "file_names.h"
#include "short_name.h"

namespace ruk::upload {

namespace {

bool has_control_byte(std::string_view name) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and count as
  // control bytes.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

std::string_view last_component(std::string_view received) {
  // "a/b\c" gives "c"; "up/" gives an empty name, which unfit() refuses.
  const auto cut = received.find_last_of("/\\");
  return cut == std::string_view::npos ? received : received.substr(cut + 1);
}

NameVerdict refused(std::string reason) {
  NameVerdict v;
  v.refusal = std::move(reason);
  return v;
}

// Why `name` cannot stand in a directory of downloads, or "".
std::string unfit(std::string_view name) {
  // Tested first, since front() below needs a name that is not empty.
  if (name.empty()) return "the sender gave no file name";
  if (has_control_byte(name)) return "the name holds a control character";
  if (name.front() == '.') return "the name begins with a full stop";
  if (name.find("..") != std::string_view::npos) return "the name holds \"..\"";
  if (name.size() > kLongestFileName)
    return "the name is longer than " + std::to_string(kLongestFileName) + " characters";
  if (scan::is_description_file_name(name)) return "the name is that of a description file";
  return "";
}

}  // namespace

NameVerdict check_received_name(std::string_view received,
                                const std::vector<std::string>& area_names) {
  const std::string_view name = last_component(received);
  if (std::string why = unfit(name); !why.empty()) return refused(std::move(why));
  NameVerdict v;
  v.name = name;
  v.listed = listed_name(name);
  if (v.listed != v.name) v.long_name = v.name;
  // The last comparison catches two different names that share one listed form.
  for (const std::string& other : area_names)
    if (same_name_ignoring_case(other, v.name) || same_name_ignoring_case(other, v.listed) ||
        same_name_ignoring_case(listed_name(other), v.listed))
      return refused("the area already has a file named " + other);
  return v;
}

}  // namespace ruk::upload
