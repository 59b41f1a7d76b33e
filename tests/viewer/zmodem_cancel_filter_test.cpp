#include "zmodem_cancel_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The bytes a caller sends, and the keys the door takes from them.
std::string kept(std::string_view sent) {
  ruk::viewer::ZmodemCancelFilter filter;
  std::string keys;
  for (const char c : sent)
    if (!filter.drops(static_cast<std::uint8_t>(c))) keys += c;
  return keys;
}

TEST(ZmodemCancelFilter, TakesOutTheCancelAndNothingElse) {
  const struct {
    std::string_view sent, keys;
  } cases[] = {
      {"\x18\x18\x18\x18\x18\x18\x18\x18\x18\x18\b\b\b\b\b\b\b\b\b\b", ""},  // sz's cancel
      {"\x18\x18\x18\x18\x18\r", "\r"},          // a short one, then Enter
      {"ab\bc", "ab\bc"},                        // a backspace typed is a key
      {"\x18\b\bx\b", "x\b"},                    // after a key, backspace is one again
      {"\x1b[A\x18\x18\b\b\x1b", "\x1b[A\x1b"},  // keys on both sides
  };
  for (const auto& c : cases) EXPECT_EQ(kept(c.sent), c.keys) << c.sent;
}

}  // namespace
