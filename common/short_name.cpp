/*
 * Works out a listing name from the bytes of a file name alone, without looking at other files, so
 * two names can share one short form. listed_name() keeps a name that passes fits_entry_name() and
 * sends the rest through short_entry_name().
 */
#include "short_name.h"

#include <cstdint>

namespace ruk {

namespace {

bool usable(char c) {
  // Unsigned, so that bytes from 0x80 up count as usable even where char is signed.
  const auto byte = static_cast<unsigned char>(c);
  return byte > ' ' && byte != 0x7F;
}

// FNV-1a over the bytes of the name: fixed, so that every program and
// every release works out the same form.
std::uint32_t name_hash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

bool fits_entry_name(std::string_view name) {
  if (name.empty() || name.size() > 12 || name[0] == '.') return false;
  for (char c : name)
    if (!usable(c)) return false;
  return name.find('.') != std::string_view::npos;
}

std::string short_entry_name(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // A leading full stop starts no extension: ".profile" is all stem and gives "profi~", two hash
  // characters and a closing ".".
  const bool has_extension = dot != std::string_view::npos && dot > 0;
  const std::string_view stem = has_extension ? name.substr(0, dot) : name;
  const std::string_view extension = has_extension ? name.substr(dot + 1) : std::string_view{};
  std::string form;
  for (char c : stem)
    if (form.size() < 5 && usable(c) && c != '.') form += c;
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Reduced to two base-36 digits, 1296 values: 100 gives 2 and 28, written "2S".
  const std::uint32_t hash = name_hash(name) % (36 * 36);
  form += '~';
  form += kDigits[hash / 36];
  form += kDigits[hash % 36];
  form += '.';
  std::size_t kept = 0;
  for (char c : extension)
    if (kept < 3 && usable(c) && c != '.') form += c, ++kept;
  return form;
}

std::string listed_name(std::string_view name) {
  return fits_entry_name(name) ? std::string(name) : short_entry_name(name);
}

}  // namespace ruk
