// libFuzzer target for the key decoder: any bytes, at any pace, with or
// without UTF-8, in either set of key forms. The first input byte picks the
// mode; then each pair is a gap in milliseconds before the next byte (its
// top bit: the console's tick comes first, as when a wait ends without
// input) and the byte. Checked: no crash or sanitizer report; no key without
// a byte behind it; every key is a character or an extended key; and once
// the Esc timeout has passed with no further byte, nothing is left pending
// and every key is out.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_check.h"
#include "key_decoder.h"
#include "keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ruk;
  using fuzz::broken;
  if (size == 0) return 0;
  const bool utf8 = data[0] & 1;
  const KeyForms forms = data[0] & 2 ? KeyForms::kBbs : KeyForms::kTerminal;
  KeyDecoder decoder(utf8, forms);
  const int timeout =
      forms == KeyForms::kBbs ? KeyDecoder::kBbsEscTimeoutMs : KeyDecoder::kEscTimeoutMs;

  long long now = 1000;
  std::size_t bytes = 0, keys = 0;
  const auto take_keys = [&] {
    while (const auto key = decoder.next_key()) {
      if (key->is_none()) broken("a key of no kind");
      if (++keys > bytes) broken("more keys than bytes");
    }
  };
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    now += data[i] & 0x7F;
    if (data[i] & 0x80) decoder.tick(now);
    decoder.feed(data[i + 1], now);
    ++bytes;
    if (decoder.pending() && decoder.deadline_ms() < now) broken("a deadline in the past");
    take_keys();
  }
  decoder.tick(now + timeout + 1);
  take_keys();
  if (decoder.pending()) broken("still pending after the timeout");
  return 0;
}
