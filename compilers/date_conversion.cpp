#include "date_conversion.h"

#include <algorithm>
#include <cstring>

namespace ruk {

namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// 1 to 12 for the texts "01" to "12", else 0.
int month_number(std::string_view m) {
  if (m.size() != 2 || m[0] < '0' || m[0] > '1' || m[1] < '0' || m[1] > '9') return 0;
  const int n = (m[0] - '0') * 10 + (m[1] - '0');
  return n >= 1 && n <= 12 ? n : 0;
}

}  // namespace

void DateConversion::append(std::string_view text) {
  const std::size_t n = std::min(text.size(), kKept - size_);
  std::memcpy(month_ + size_, text.data(), n);
  size_ += n;
}

std::string_view DateConversion::convert(std::string_view date_text) {
  const std::string_view month = date_text.substr(0, 2);
  const std::string_view year = date_text.substr(date_text.size() < 2 ? 0 : date_text.size() - 2);
  const int number = month_number(month);
  if (month == "01" && year == "01") {
    size_ = 0;
    append("   ");
  } else if (number != 0) {
    size_ = 0;
    append(kMonths[number - 1]);
  }
  if (std::string_view(month_, size_) != "   ") {
    append(" ");
    append(year);
  }
  std::size_t n = size_;
  while (n > 0 && month_[n - 1] == ' ') --n;
  return std::string_view(month_, n);
}

}  // namespace ruk
