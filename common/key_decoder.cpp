#include "key_decoder.h"
// STUB: replaced by the real decoder.
namespace ruk {
void KeyDecoder::feed(std::uint8_t byte, long long) { keys_.push_back(std::string(1, static_cast<char>(byte))); }
void KeyDecoder::tick(long long) {}
std::optional<std::string> KeyDecoder::next_key() {
  if (keys_.empty()) return std::nullopt;
  auto k = keys_.front(); keys_.pop_front(); return k;
}
}  // namespace ruk
