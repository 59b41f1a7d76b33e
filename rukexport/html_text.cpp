/*
 * Turns record text, file names, area numbers and byte counts into strings that can be put
 * straight into a page. HTML escaping replaces only five ASCII characters, so the multi-byte UTF-8
 * sequences from the code page conversion pass through it whole. The functions share no state.
 */
#include "html_text.h"

#include <cstdio>

#include "record_text.h"

namespace ruk::exporter {

std::string html_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string html_of_cp437(std::string_view text) {
  return html_escaped(utf8_of_cp437(text));
}

std::string url_name(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : name) {
    // Unsigned first: a byte above 127 may be negative as a char and would index kHex out of
    // range. Byte 0xE9 gives "%E9".
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += kHex[u / 16];
      out += kHex[u % 16];
    }
  }
  return out;
}

std::string area_url(std::string_view base_url, long area) {
  static constexpr std::string_view kPlaceholder = "{area}";
  std::string out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t found = base_url.find(kPlaceholder, at);
    // Without a further placeholder the count is npos and the rest is taken, so a base without one
    // comes back unchanged.
    out += base_url.substr(at, found == std::string_view::npos ? found : found - at);
    if (found == std::string_view::npos) return out;
    out += std::to_string(area);
    at = found + kPlaceholder.size();
  }
}

// K is rounded up (1,025 bytes give "2K"), M and G to the nearest tenth.
std::string size_words(std::uint64_t bytes) {
  constexpr std::uint64_t kK = 1024;
  if (bytes < kK) return std::to_string(bytes) + " bytes";
  // Whole K up to 1,024 K, then M and G with one decimal.
  if (bytes < kK * kK) return std::to_string((bytes + kK - 1) / kK) + "K";
  const char* unit = "M";
  double value = static_cast<double>(bytes) / (kK * kK);
  if (value >= 1024) {
    value /= 1024;
    unit = "G";
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%s", value, unit);
  return text;
}

}  // namespace ruk::exporter
