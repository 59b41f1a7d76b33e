/*
 * Feeds bytes with made-up times into KeyDecoder and compares the keys that come out, so no test
 * has to wait on a real clock. Most cases are tables that check() passes through decode(), which
 * feeds a whole string at one instant and then ticks far ahead, so that whatever is unfinished is
 * settled. The timing tests drive feed(), tick() and next_key() themselves, because there the
 * moment of a byte decides whether it continues a sequence or starts a new key. Two switches vary
 * the decoding: UTF-8 or single-byte input, and local terminal or BBS key forms.
 */
#include "key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "keys.h"

namespace ruk {
namespace {

using Keys = std::vector<Key>;

Key ch(char c) {
  // The cast keeps codes above 0x7F in range: '\x82' becomes 0x82 even where char is signed and
  // would make it negative.
  return Key::character(static_cast<std::uint8_t>(c));
}

Keys drain(KeyDecoder& d) {
  // Takes keys until next_key() has none, which also empties the decoder for the next part of a
  // test.
  Keys keys;
  while (auto k = d.next_key()) keys.push_back(*k);
  return keys;
}

// Feeds all bytes at one instant, then lets every timeout pass.
Keys decode(const std::string& bytes, bool utf8 = true, KeyForms forms = KeyForms::kTerminal) {
  KeyDecoder d(utf8, forms);
  for (char c : bytes) d.feed(static_cast<std::uint8_t>(c), 1000);
  // Four seconds after the last byte a lone ESC has turned into Esc and an unfinished sequence has
  // been dropped, so nothing may be pending.
  d.tick(5000);
  EXPECT_FALSE(d.pending());
  return drain(d);
}

std::string printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    // A space falls outside the range and prints as <20>, so it stays visible in a failure
    // message.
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

// "x", "<1B>" for a character, "ext <48>" for an extended key.
std::string shown_key(Key k) {
  // A key that is none is handled first, so its code is not printed as if it had been typed.
  if (k.is_none()) return "none";
  const std::string code = printable(std::string(1, static_cast<char>(k.code())));
  return k.is_extended() ? "ext " + code : code;
}

struct Case {
  const char* what;
  // A std::string rather than a char pointer, since some cases contain NUL bytes and pass their
  // length.
  std::string bytes;
  Keys keys;
};

void check(const std::vector<Case>& cases, bool utf8 = true, KeyForms forms = KeyForms::kTerminal) {
  for (const Case& c : cases) {
    Keys got = decode(c.bytes, utf8, forms);
    std::string shown;
    for (const Key k : got) shown += "[" + shown_key(k) + "]";
    EXPECT_EQ(got, c.keys) << c.what << ": " << printable(c.bytes) << " gave " << shown;
  }
}

TEST(KeyDecoder, TerminalSequences) {
  // Modifier parameters are read and ignored: "1;5A" (Ctrl) gives the same key as a plain "A". The
  // same key can have several forms, such as Home as H, 1~ or 7~, and each has to map to one Key.
  check({
      // xterm, normal and application cursor keys, with modifiers
      {"xterm up", "\x1b[A", {key::kUp}},
      {"xterm down", "\x1b[B", {key::kDown}},
      {"xterm right", "\x1b[C", {key::kRight}},
      {"xterm left", "\x1b[D", {key::kLeft}},
      {"xterm home", "\x1b[H", {key::kHome}},
      {"xterm end", "\x1b[F", {key::kEnd}},
      {"xterm ctrl up", "\x1b[1;5A", {key::kUp}},
      {"xterm shift end", "\x1b[1;2F", {key::kEnd}},
      {"app up", "\x1bOA", {key::kUp}},
      {"app down", "\x1bOB", {key::kDown}},
      {"app home", "\x1bOH", {key::kHome}},
      {"app end", "\x1bOF", {key::kEnd}},
      {"xterm F1", "\x1bOP", {key::kF1}},
      {"xterm F2", "\x1bOQ", {key::kF2}},
      {"xterm F3", "\x1bOR", {key::kF3}},
      {"xterm F4", "\x1bOS", {key::kF4}},
      {"xterm shift F1", "\x1b[1;2P", {key::kF1}},
      {"xterm ctrl F3", "\x1b[1;5R", {key::kF3}},
      {"konsole shift F1", "\x1bO2P", {key::kF1}},
      {"F5", "\x1b[15~", {key::kF5}},
      {"ctrl F5", "\x1b[15;5~", {key::kF5}},
      {"F6", "\x1b[17~", {key::kF6}},
      {"F7", "\x1b[18~", {key::kF7}},
      {"F10", "\x1b[21~", {key::kF10}},
      {"F11", "\x1b[23~", {key::kF11}},
      {"F12", "\x1b[24~", {key::kF12}},
      {"insert", "\x1b[2~", {key::kInsert}},
      {"delete", "\x1b[3~", {key::kDelete}},
      {"page up", "\x1b[5~", {key::kPgUp}},
      {"page down", "\x1b[6~", {key::kPgDn}},
      {"shift page down", "\x1b[6;2~", {key::kPgDn}},
      // VT220, screen/tmux and the Linux console
      {"vt220 home", "\x1b[1~", {key::kHome}},
      {"vt220 end", "\x1b[4~", {key::kEnd}},
      {"linux F1", "\x1b[[A", {key::kF1}},
      {"linux F3", "\x1b[[C", {key::kF3}},
      {"linux F5", "\x1b[[E", {key::kF5}},
      // rxvt
      {"rxvt home", "\x1b[7~", {key::kHome}},
      {"rxvt end", "\x1b[8~", {key::kEnd}},
      {"rxvt F1", "\x1b[11~", {key::kF1}},
      {"rxvt F3", "\x1b[13~", {key::kF3}},
      {"rxvt F4", "\x1b[14~", {key::kF4}},
      {"rxvt shift home", "\x1b[7$", {key::kHome}},
      {"rxvt ctrl page up", "\x1b[5^", {key::kPgUp}},
      {"rxvt ctrl shift end", "\x1b[8@", {key::kEnd}},
      {"rxvt shift up", "\x1b[a", {key::kUp}},
      {"rxvt ctrl down", "\x1bOb", {key::kDown}},
      // keypad in application mode types what it shows
      {"keypad enter", "\x1bOM", {key::kEnter}},
      {"keypad 7", "\x1bOw", {ch('7')}},
      {"keypad minus", "\x1bOm", {ch('-')}},
      // keys around sequences stay in order
      {"mixed", "a\x1b[Bb\x1bOPc", {ch('a'), key::kDown, ch('b'), key::kF1, ch('c')}},
  });
}

TEST(KeyDecoder, BbsTerminalForms) {
  // What ANSI-BBS terminals send, over a link that takes code page 437
  // bytes; the xterm and VT220 forms above still hold.
  const std::vector<Case> bbs = {
      {"bbs end", "\x1b[K", {key::kEnd}},
      {"bbs page up", "\x1b[V", {key::kPgUp}},
      {"bbs page down", "\x1b[U", {key::kPgDn}},
      {"bbs home", "\x1b[H", {key::kHome}},
      {"bbs up", "\x1b[A", {key::kUp}},
      {"bbs F1", "\x1bOP", {key::kF1}},
      {"bbs F3", "\x1bOR", {key::kF3}},
      {"bbs F5", "\x1bOt", {key::kF5}},
      {"bbs F7", "\x1b[18~", {key::kF7}},
      {"bbs F10", "\x1b[21~", {key::kF10}},
      {"vt220 F5", "\x1b[15~", {key::kF5}},
      {"telnet cr nul", std::string("\r\0", 2), {key::kEnter}},
      {"telnet cr lf", "\r\n", {key::kEnter}},
      {"lf", "\n", {key::kEnter}},
      {"cr", "\r", {key::kEnter}},
      {"cr nul, then cr lf", std::string("\r\0\r\n", 4), {key::kEnter, key::kEnter}},
      {"bs", "\x08", {key::kBackspace}},
      {"del", "\x7f", {key::kBackspace}},
      {"code page 437 letter", "\x82", {ch('\x82')}},
      {"lone esc", "\x1b", {key::kEsc}},
  };
  // UTF-8 is off here, so byte 0x82 is a character at once; with UTF-8 on it would be a stray
  // continuation byte and vanish.
  check(bbs, false, KeyForms::kBbs);
  // On a local terminal ESC O t stays the application keypad's 4.
  check({{"keypad 4", "\x1bOt", {ch('4')}}, {"end", "\x1b[K", {key::kEnd}}});
}

TEST(KeyDecoder, BbsFormsWaitLongerForTheRestOfASequence) {
  // A slow link splits ESC [ A over reads 200 ms apart: still one key.
  KeyDecoder d(false, KeyForms::kBbs);
  // Both gaps are 200 ms, and the ticks come just before the next byte. If either tick let the
  // timeout pass, the result would be Esc or loose characters instead of one Up.
  d.feed(0x1B, 0);
  d.tick(200);
  d.feed('[', 200);
  d.tick(400);
  d.feed('A', 400);
  EXPECT_EQ(drain(d), Keys{key::kUp});
  // A lone Esc is still Esc once the longer timeout passes.
  d.feed(0x1B, 1000);
  // 200 ms after the ESC it is too early for a key; Esc comes once kBbsEscTimeoutMs has passed
  // since the byte at 1000.
  d.tick(1200);
  EXPECT_EQ(d.next_key(), std::nullopt);
  d.tick(1000 + KeyDecoder::kBbsEscTimeoutMs);
  EXPECT_EQ(drain(d), Keys{key::kEsc});
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
  // The trailing x shows where dropping stops: the whole sequence goes and the x survives. A
  // control byte inside a sequence ends it but still counts itself, so "ESC [ 1 CR x" gives Enter
  // and x, and a new ESC starts a fresh sequence.
  check({
      {"unknown number", "\x1b[99~x", {ch('x')}},
      {"back tab", "\x1b[Zx", {ch('x')}},
      {"device attributes report", "\x1b[?1;2cx", {ch('x')}},
      {"mouse report", "\x1b[<0;12;5Mx", {ch('x')}},
      {"paste markers", "\x1b[200~hi\x1b[201~", {ch('h'), ch('i')}},
      {"linux unknown", "\x1b[[Zx", {ch('x')}},
      {"ss3 unknown", "\x1bOzx", {ch('x')}},
      {"reserved intermediate", "\x1b[1 Ax", {ch('x')}},
      {"overlong", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12Ax", {ch('x')}},
      {"overlong ss3", "\x1bO123456789012Px", {ch('x')}},
      {"unfinished csi", "\x1b[15", {}},
      {"unfinished ss3", "\x1bO", {}},
      {"unfinished linux", "\x1b[[", {}},
      {"cut by a control", "\x1b[1\rx", {key::kEnter, ch('x')}},
      {"cut by escape", "\x1b[1\x1b[A", {key::kUp}},
  });
}

TEST(KeyDecoder, EscapeAndControlBytes) {
  // LF is swallowed only directly after CR: "\r\n" is one Enter, but "\n\r" and "\rx\n" give two.
  // An ESC followed by a byte that opens no sequence is released as Esc, and that byte is then
  // decoded by itself.
  check({
      {"lone esc", "\x1b", {key::kEsc}},
      {"alt letter", "\x1bx", {key::kEsc, ch('x')}},
      {"alt enter", "\x1b\r", {key::kEsc, key::kEnter}},
      {"two escs", "\x1b\x1b", {key::kEsc, key::kEsc}},
      {"esc then up", "\x1b\x1b[A", {key::kEsc, key::kUp}},
      {"delete char", "\x7f", {key::kBackspace}},
      {"backspace", "\x08", {key::kBackspace}},
      {"cr", "\r", {key::kEnter}},
      {"lf", "\n", {key::kEnter}},
      {"cr lf", "\r\n", {key::kEnter}},
      {"lf cr", "\n\r", {key::kEnter, key::kEnter}},
      {"cr cr lf", "\r\r\n", {key::kEnter, key::kEnter}},
      {"cr x lf", "\rx\n", {key::kEnter, ch('x'), key::kEnter}},
      {"tab", "\t", {ch('\t')}},
      {"ctrl a", "\x01", {ch('\x01')}},
      {"nul is no key", std::string("\0x", 2), {ch('x')}},
      {"typed text", " ~A", {ch(' '), ch('~'), ch('A')}},
  });
}

TEST(KeyDecoder, Utf8Input) {
  // Characters map to their code page 437 code, é to 0x82 for instance, and those without one are
  // dropped. The arrow U+2190 is dropped too, because its code there is 0x1B and would read as
  // Esc. Literals are split before an "a" since it would otherwise count as a hex digit of the
  // escape.
  check({
      {"e acute", "\xC3\xA9", {ch('\x82')}},
      {"box line", "\xE2\x94\x82", {ch('\xB3')}},
      {"no-break space", "\xC2\xA0", {ch('\xFF')}},
      {"greek beta", "\xCE\xB2", {ch('\xE1')}},
      {"euro sign", "\xE2\x82\xAC", {}},
      {"emoji", "\xF0\x9F\x98\x80", {}},
      {"left arrow glyph is no esc", "\xE2\x86\x90", {}},
      {"c1 control", "\xC2\x9B", {}},
      {"cut short",
       "\xC3"
       "a",
       {ch('a')}},
      {"cut by esc", "\xE2\x94\x1b[A", {key::kUp}},
      {"stray continuation",
       "\x80"
       "a",
       {ch('a')}},
      {"overlong", "\xC0\xAF\xE0\x80\xAF", {}},
      {"unfinished", "\xE2\x94", {}},
  });
  // Without UTF-8 every byte is a character of its own.
  check({{"raw bytes", "\xC3\xA9\x82", {ch('\xC3'), ch('\xA9'), ch('\x82')}}}, false);
}

TEST(KeyDecoder, LoneEscWaitsForItsTimeout) {
  KeyDecoder d(true);
  d.feed(0x1B, 100);
  ASSERT_TRUE(d.pending());
  EXPECT_EQ(d.deadline_ms(), 100 + KeyDecoder::kEscTimeoutMs);
  // The deadline is inclusive: one millisecond earlier there is no key, exactly at it Esc appears.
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
  // feed() must compare the times itself. The "[" comes 10 ms after the timeout, so Esc is
  // released first and "[" is an ordinary character, not the start of a sequence.
  d.feed('[', KeyDecoder::kEscTimeoutMs + 10);
  EXPECT_EQ(drain(d), (Keys{key::kEsc, ch('[')}));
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
    // No key may show before the closing "~": an early one would mean that the ESC was given up.
    EXPECT_EQ(d.next_key(), std::nullopt);
    d.feed(static_cast<std::uint8_t>(c), t);
    t += gap;
  }
  EXPECT_EQ(drain(d), Keys{key::kF5});

  // A UTF-8 character may be split in the same way; its three bytes give nothing until the last
  // one completes the box line.
  for (char c : std::string("\xE2\x94\x82")) {
    EXPECT_EQ(d.next_key(), std::nullopt);
    d.feed(static_cast<std::uint8_t>(c), t);
    t += gap;
  }
  EXPECT_EQ(drain(d), Keys{ch('\xB3')});
  EXPECT_FALSE(d.pending());
}

TEST(KeyDecoder, UnfinishedSequenceIsDroppedAtItsTimeout) {
  KeyDecoder d(true);
  d.feed(0x1B, 0);
  d.feed('[', 1);
  d.feed('1', 2);
  // The time counts from the "1" fed at 2, the latest byte. Unlike a lone ESC, the cut-off "ESC [
  // 1" leaves no key behind.
  d.tick(2 + KeyDecoder::kEscTimeoutMs);
  EXPECT_FALSE(d.pending());
  d.feed('~', 100);  // too late to finish it: a key of its own
  EXPECT_EQ(drain(d), Keys{ch('~')});
}

}  // namespace
}  // namespace ruk
