#include "date_conversion.h"

#include <algorithm>
#include <cstring>

namespace ruk {

namespace {

constexpr char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr std::string_view kNoDate("   ", 3);

// 1 to 12 for the texts "01" to "12", else 0.
int month_number(std::string_view m) {
  if (m.size() != 2 || m[0] < '0' || m[0] > '1' || m[1] < '0' || m[1] > '9') return 0;
  const int n = (m[0] - '0') * 10 + (m[1] - '0');
  return n >= 1 && n <= 12 ? n : 0;
}

}  // namespace

void DateConversion::append(std::string_view text) {
  const std::size_t n = std::min(text.size(), kKept - size_);
  if (n > 0) std::memcpy(month_ + size_, text.data(), n);
  size_ += n;
}

std::string_view DateConversion::convert(std::string_view date_text) {
  const std::string_view month = date_text.substr(0, 2);
  const std::string_view year = date_text.substr(date_text.size() < 2 ? 0 : date_text.size() - 2);
  const int number = month_number(month);
  if (number == 1 && year.size() == 2 && year[0] == '0' && year[1] == '1') {
    size_ = 0;
    append(kNoDate);
  } else if (number != 0) {
    size_ = 0;
    append(std::string_view(kMonths + 3 * (number - 1), 3));
  }
  if (std::string_view(month_, size_) != kNoDate) {
    append(std::string_view(" ", 1));
    append(year);
  }
  std::size_t n = size_;
  while (n > 0 && month_[n - 1] == ' ') --n;
  return std::string_view(month_, n);
}

}  // namespace ruk
