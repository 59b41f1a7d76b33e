#include "key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "keys.h"

namespace ruk {
namespace {

using Keys = std::vector<std::string>;

std::string ext(std::uint8_t scan) {
  return key::extended(scan);
}

Keys drain(KeyDecoder& d) {
  Keys keys;
  while (auto k = d.next_key()) keys.push_back(*k);
  return keys;
}

// Feeds all bytes at one instant, then lets every timeout pass.
Keys decode(const std::string& bytes, bool utf8 = true) {
  KeyDecoder d(utf8);
  for (char c : bytes) d.feed(static_cast<std::uint8_t>(c), 1000);
  d.tick(5000);
  EXPECT_FALSE(d.pending());
  return drain(d);
}

std::string printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x21 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "<%02X>", c);
      out += buf;
    }
  }
  return out;
}

struct Case {
  const char* what;
  std::string bytes;
  Keys keys;
};

void check(const std::vector<Case>& cases, bool utf8 = true) {
  for (const Case& c : cases) {
    Keys got = decode(c.bytes, utf8);
    std::string shown;
    for (const auto& k : got) shown += "[" + printable(k) + "]";
    EXPECT_EQ(got, c.keys) << c.what << ": " << printable(c.bytes) << " gave " << shown;
  }
}

TEST(KeyDecoder, TerminalSequences) {
  check({
      // xterm, normal and application cursor keys, with modifiers
      {"xterm up", "\x1b[A", {ext(key::kUp)}},
      {"xterm down", "\x1b[B", {ext(key::kDown)}},
      {"xterm right", "\x1b[C", {ext(key::kRight)}},
      {"xterm left", "\x1b[D", {ext(key::kLeft)}},
      {"xterm home", "\x1b[H", {ext(key::kHome)}},
      {"xterm end", "\x1b[F", {ext(key::kEnd)}},
      {"xterm ctrl up", "\x1b[1;5A", {ext(key::kUp)}},
      {"xterm shift end", "\x1b[1;2F", {ext(key::kEnd)}},
      {"app up", "\x1bOA", {ext(key::kUp)}},
      {"app down", "\x1bOB", {ext(key::kDown)}},
      {"app home", "\x1bOH", {ext(key::kHome)}},
      {"app end", "\x1bOF", {ext(key::kEnd)}},
      {"xterm F1", "\x1bOP", {ext(key::kF1)}},
      {"xterm F2", "\x1bOQ", {ext(key::kF2)}},
      {"xterm F3", "\x1bOR", {ext(key::kF3)}},
      {"xterm F4", "\x1bOS", {ext(key::kF4)}},
      {"xterm shift F1", "\x1b[1;2P", {ext(key::kF1)}},
      {"xterm ctrl F3", "\x1b[1;5R", {ext(key::kF3)}},
      {"konsole shift F1", "\x1bO2P", {ext(key::kF1)}},
      {"F5", "\x1b[15~", {ext(key::kF5)}},
      {"ctrl F5", "\x1b[15;5~", {ext(key::kF5)}},
      {"F6", "\x1b[17~", {ext(key::kF6)}},
      {"F7", "\x1b[18~", {ext(key::kF7)}},
      {"F10", "\x1b[21~", {ext(key::kF10)}},
      {"F11", "\x1b[23~", {ext(key::kF11)}},
      {"F12", "\x1b[24~", {ext(key::kF12)}},
      {"insert", "\x1b[2~", {ext(key::kInsert)}},
      {"delete", "\x1b[3~", {ext(key::kDelete)}},
      {"page up", "\x1b[5~", {ext(key::kPgUp)}},
      {"page down", "\x1b[6~", {ext(key::kPgDn)}},
      {"shift page down", "\x1b[6;2~", {ext(key::kPgDn)}},
      // VT220, screen/tmux and the Linux console
      {"vt220 home", "\x1b[1~", {ext(key::kHome)}},
      {"vt220 end", "\x1b[4~", {ext(key::kEnd)}},
      {"linux F1", "\x1b[[A", {ext(key::kF1)}},
      {"linux F3", "\x1b[[C", {ext(key::kF3)}},
      {"linux F5", "\x1b[[E", {ext(key::kF5)}},
      // rxvt
      {"rxvt home", "\x1b[7~", {ext(key::kHome)}},
      {"rxvt end", "\x1b[8~", {ext(key::kEnd)}},
      {"rxvt F1", "\x1b[11~", {ext(key::kF1)}},
      {"rxvt F3", "\x1b[13~", {ext(key::kF3)}},
      {"rxvt F4", "\x1b[14~", {ext(key::kF4)}},
      {"rxvt shift home", "\x1b[7$", {ext(key::kHome)}},
      {"rxvt ctrl page up", "\x1b[5^", {ext(key::kPgUp)}},
      {"rxvt ctrl shift end", "\x1b[8@", {ext(key::kEnd)}},
      {"rxvt shift up", "\x1b[a", {ext(key::kUp)}},
      {"rxvt ctrl down", "\x1bOb", {ext(key::kDown)}},
      // keypad in application mode types what it shows
      {"keypad enter", "\x1bOM", {key::kEnter}},
      {"keypad 7", "\x1bOw", {"7"}},
      {"keypad minus", "\x1bOm", {"-"}},
      // keys around sequences stay in order
      {"mixed", "a\x1b[Bb\x1bOPc", {"a", ext(key::kDown), "b", ext(key::kF1), "c"}},
  });
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
  check({
      {"unknown number", "\x1b[99~x", {"x"}},
      {"back tab", "\x1b[Zx", {"x"}},
      {"device attributes report", "\x1b[?1;2cx", {"x"}},
      {"mouse report", "\x1b[<0;12;5Mx", {"x"}},
      {"paste markers", "\x1b[200~hi\x1b[201~", {"h", "i"}},
      {"linux unknown", "\x1b[[Zx", {"x"}},
      {"ss3 unknown", "\x1bOzx", {"x"}},
      {"reserved intermediate", "\x1b[1 Ax", {"x"}},
      {"overlong", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12Ax", {"x"}},
      {"overlong ss3", "\x1bO123456789012Px", {"x"}},
      {"unfinished csi", "\x1b[15", {}},
      {"unfinished ss3", "\x1bO", {}},
      {"unfinished linux", "\x1b[[", {}},
      {"cut by a control", "\x1b[1\rx", {key::kEnter, "x"}},
      {"cut by escape", "\x1b[1\x1b[A", {ext(key::kUp)}},
  });
}

TEST(KeyDecoder, EscapeAndControlBytes) {
  check({
      {"lone esc", "\x1b", {key::kEsc}},
      {"alt letter", "\x1bx", {key::kEsc, "x"}},
      {"alt enter", "\x1b\r", {key::kEsc, key::kEnter}},
      {"two escs", "\x1b\x1b", {key::kEsc, key::kEsc}},
      {"esc then up", "\x1b\x1b[A", {key::kEsc, ext(key::kUp)}},
      {"delete char", "\x7f", {key::kBackspace}},
      {"backspace", "\x08", {key::kBackspace}},
      {"cr", "\r", {key::kEnter}},
      {"lf", "\n", {key::kEnter}},
      {"cr lf", "\r\n", {key::kEnter}},
      {"lf cr", "\n\r", {key::kEnter, key::kEnter}},
      {"cr cr lf", "\r\r\n", {key::kEnter, key::kEnter}},
      {"cr x lf", "\rx\n", {key::kEnter, "x", key::kEnter}},
      {"tab", "\t", {"\t"}},
      {"ctrl a", "\x01", {"\x01"}},
      {"nul is no key", std::string("\0x", 2), {"x"}},
      {"typed text", " ~A", {" ", "~", "A"}},
  });
}

TEST(KeyDecoder, Utf8Input) {
  check({
      {"e acute", "\xC3\xA9", {"\x82"}},
      {"box line", "\xE2\x94\x82", {"\xB3"}},
      {"no-break space", "\xC2\xA0", {"\xFF"}},
      {"greek beta", "\xCE\xB2", {"\xE1"}},
      {"euro sign", "\xE2\x82\xAC", {}},
      {"emoji", "\xF0\x9F\x98\x80", {}},
      {"left arrow glyph is no esc", "\xE2\x86\x90", {}},
      {"c1 control", "\xC2\x9B", {}},
      {"cut short",
       "\xC3"
       "a",
       {"a"}},
      {"cut by esc", "\xE2\x94\x1b[A", {ext(key::kUp)}},
      {"stray continuation",
       "\x80"
       "a",
       {"a"}},
      {"overlong", "\xC0\xAF\xE0\x80\xAF", {}},
      {"unfinished", "\xE2\x94", {}},
  });
  // Without UTF-8 every byte is a character of its own.
  check({{"raw bytes", "\xC3\xA9\x82", {"\xC3", "\xA9", "\x82"}}}, false);
}

TEST(KeyDecoder, LoneEscWaitsForItsTimeout) {
  KeyDecoder d(true);
  d.feed(0x1B, 100);
  ASSERT_TRUE(d.pending());
  EXPECT_EQ(d.deadline_ms(), 100 + KeyDecoder::kEscTimeoutMs);
  d.tick(100 + KeyDecoder::kEscTimeoutMs - 1);
  EXPECT_EQ(d.next_key(), std::nullopt);
  d.tick(100 + KeyDecoder::kEscTimeoutMs);
  EXPECT_EQ(d.next_key(), key::kEsc);
  EXPECT_FALSE(d.pending());
  EXPECT_EQ(d.next_key(), std::nullopt);
}

TEST(KeyDecoder, ByteAfterTheTimeoutIsAKeyOfItsOwn) {
  // Esc, then '[' typed later, even without a tick() in between.
  KeyDecoder d(true);
  d.feed(0x1B, 0);
  d.feed('[', KeyDecoder::kEscTimeoutMs + 10);
  EXPECT_EQ(drain(d), (Keys{key::kEsc, "["}));
  EXPECT_FALSE(d.pending());
}

TEST(KeyDecoder, SequenceSplitOverSeveralReads) {
  // Bytes of one sequence trickling in, each within the timeout of the
  // one before: the timeout counts from the latest byte.
  const long long gap = KeyDecoder::kEscTimeoutMs - 5;
  KeyDecoder d(true);
  long long t = 0;
  for (char c : std::string("\x1b[15~")) {
    d.tick(t);
    EXPECT_EQ(d.next_key(), std::nullopt);
    d.feed(static_cast<std::uint8_t>(c), t);
    t += gap;
  }
  EXPECT_EQ(drain(d), Keys{ext(key::kF5)});

  for (char c : std::string("\xE2\x94\x82")) {
    EXPECT_EQ(d.next_key(), std::nullopt);
    d.feed(static_cast<std::uint8_t>(c), t);
    t += gap;
  }
  EXPECT_EQ(drain(d), Keys{"\xB3"});
  EXPECT_FALSE(d.pending());
}

TEST(KeyDecoder, UnfinishedSequenceIsDroppedAtItsTimeout) {
  KeyDecoder d(true);
  d.feed(0x1B, 0);
  d.feed('[', 1);
  d.feed('1', 2);
  d.tick(2 + KeyDecoder::kEscTimeoutMs);
  EXPECT_FALSE(d.pending());
  d.feed('~', 100);  // too late to finish it: a key of its own
  EXPECT_EQ(drain(d), Keys{"~"});
}

}  // namespace
}  // namespace ruk
