// Text as the web pages carry it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ruk::exporter {

/// UTF-8 text for HTML, in an element or a quoted attribute: & < > " and '
/// written as character references.
std::string html_escaped(std::string_view text);

/// Code page 437 text for HTML: its Unicode characters (box lines and all),
/// escaped.
std::string html_of_cp437(std::string_view text);

/// A file name as the last part of a URL: every byte but letters, digits
/// and - . _ ~ percent-encoded, so that no name leaves the URL it is put
/// under.
std::string url_name(std::string_view name);

/// `base_url` for area `area`: "{area}" in it replaced by the number.
std::string area_url(std::string_view base_url, long area);

/// A size as a person reads it: "900 bytes", "219K", "1.3M", "4.7G".
std::string size_words(std::uint64_t bytes);

}  // namespace ruk::exporter
