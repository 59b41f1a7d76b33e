#include "short_name.h"

#include <cstdint>

#include "file_names.h"

namespace ruk {

namespace {

bool printable_ascii(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte > ' ' && byte < 0x7F;
}

// The characters a short form is made of.
bool short_form_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// The characters the earlier rule took: every byte above the blank but
// DEL and the full stop.
bool earlier_character(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte > ' ' && byte != 0x7F && c != '.';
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

// The short form of `name` made of the characters `taken` keeps.
std::string short_form(std::string_view name, bool (*taken)(char)) {
  const std::size_t dot = name.rfind('.');
  const bool has_extension = dot != std::string_view::npos && dot > 0;
  const std::string_view stem = has_extension ? name.substr(0, dot) : name;
  const std::string_view extension = has_extension ? name.substr(dot + 1) : std::string_view{};
  std::string form;
  for (char c : stem)
    if (form.size() < 5 && taken(c)) form += c;
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::uint32_t hash = name_hash(name) % (36 * 36);
  form += '~';
  form += kDigits[hash / 36];
  form += kDigits[hash % 36];
  form += '.';
  std::size_t kept = 0;
  for (char c : extension)
    if (kept < 3 && taken(c)) form += c, ++kept;
  return form;
}

// The earlier rule for names that fit: any byte above the blank but DEL.
bool fitted_earlier(std::string_view name) {
  if (name.empty() || name.size() > 12 || name[0] == '.') return false;
  for (char c : name)
    if (!earlier_character(c) && c != '.') return false;
  return name.find('.') != std::string_view::npos;
}

}  // namespace

bool fits_entry_name(std::string_view name) {
  if (name.empty() || name.size() > 12 || name[0] == '.') return false;
  for (char c : name)
    if (!printable_ascii(c)) return false;
  return name.find('.') != std::string_view::npos;
}

std::string short_entry_name(std::string_view name) {
  return short_form(name, short_form_character);
}

std::string listed_name(std::string_view name) {
  return fits_entry_name(name) ? std::string(name) : short_entry_name(name);
}

std::string earlier_listed_name(std::string_view name) {
  return fitted_earlier(name) ? std::string(name) : short_form(name, earlier_character);
}

bool answers_to_entry(std::string_view name, std::string_view entry) {
  return same_name_ignoring_case(name, entry) ||
         same_name_ignoring_case(listed_name(name), entry) ||
         same_name_ignoring_case(earlier_listed_name(name), entry);
}

}  // namespace ruk
