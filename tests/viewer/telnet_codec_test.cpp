/*
 * Feeds raw bytes to TelnetCodec and checks both directions. take() splits client input into key
 * data and negotiation replies and keeps a reported window size until take_window_size() collects
 * it; encode() escapes output for the client. The codec remembers half-received commands and
 * agreed options between calls, so the table cases each start with a new one.
 */
#include "telnet_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::literals;
using ruk::viewer::TelnetCodec;

// Telnet bytes written readably: "I" IAC, "W" WILL, "N" WONT, "D" DO,
// "X" DONT, "S" SB, "E" SE; any other character is itself.
std::string t(std::string_view s) {
  std::string out;
  // The seven capitals cannot stand for themselves, so key text in the cases is lower case.
  for (char c : s) {
    switch (c) {
      case 'I':
        out += '\xFF';
        break;
      case 'W':
        out += '\xFB';
        break;
      case 'N':
        out += '\xFC';
        break;
      case 'D':
        out += '\xFD';
        break;
      case 'X':
        out += '\xFE';
        break;
      case 'S':
        out += '\xFA';
        break;
      case 'E':
        out += '\xF0';
        break;
      default:
        out += c;
        break;
    }
  }
  return out;
}

TEST(TelnetCodec, AsksForCharacterModeWithoutLocalEchoBinaryAndWindowSize) {
  TelnetCodec codec;
  // Option 1 is echo, 3 suppress go-ahead, 0 binary and 0x1f window size. Binary is negotiated for
  // each direction separately. The zero byte is built with std::string(1, '\0') because "\0" would
  // append as an empty C string.
  EXPECT_EQ(codec.start_sequence(), t("IW") + "\x01" + t("IW") + "\x03" + t("ID") + "\x03" +
                                        t("IW") + std::string(1, '\0') + t("ID") +
                                        std::string(1, '\0') + t("ID") + "\x1f");
}

TEST(TelnetCodec, WindowSizeReportsAreKeptForTheDoor) {
  // A report holds columns, then rows, two bytes each with the high byte first: 00 84 00 2b is 132
  // columns by 43 rows. The sv suffix keeps the zero bytes, which would end a plain literal.
  const struct {
    const char* what;
    std::string in;
    int rows, cols;  // 0: no report
  } cases[] = {
      {"80 x 25", t("IS\x1f\x00\x50\x00\x19IE"sv), 25, 80},
      {"132 x 43 among keys", t("aIS\x1f\x00\x84\x00\x2bIEb"sv), 43, 132},
      {"a size of 0: not known", t("IS\x1f\x00\x00\x00\x00IE"sv), 0, 0},
      {"too short", t("IS\x1f\x00\x50IE"sv), 0, 0},
      {"another option", t("IS\x18\x00\x50\x00\x19IE"sv), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TelnetCodec codec;
    std::string data, replies;
    codec.take(c.in, data, replies);
    const auto size = codec.take_window_size();
    if (c.rows == 0) {
      EXPECT_FALSE(size.has_value());
      continue;
    }
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->rows, c.rows);
    EXPECT_EQ(size->cols, c.cols);
    EXPECT_FALSE(codec.take_window_size().has_value());  // taken once
  }
  // 0xFF as a size byte is sent doubled.
  TelnetCodec codec;
  std::string data, replies;
  // The doubled byte counts once, giving 00 FF for 255 columns and 00 19 for 25 rows. Counted
  // twice it would shift the rows.
  codec.take(t("IS\x1f\x00II\x00\x19IE"sv), data, replies);
  const auto size = codec.take_window_size();
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->cols, 255);
  EXPECT_EQ(size->rows, 25);
  EXPECT_EQ(data, "");
}

TEST(TelnetCodec, CommandsAreConsumedAndNeverKeys) {
  struct Case {
    const char* what;
    std::string in;
    std::string data;
    std::string replies;
  };
  // A repeated offer gets one refusal, since answering each repeat could keep both ends
  // negotiating without end.
  const Case cases[] = {
      {"plain keys", "ab\r\n", "ab\r\n", ""},
      {"doubled 0xFF is data", t("xIIy"), "x\xFFy", ""},
      {"answers to our requests", t("ID\x01ID\x03IW\x03"), "", ""},
      {"terminal type offered: refused once", t("IW\x18IW\x18q"), "q", t("IX\x18")},
      {"window size offered: taken, as asked for", t("IW\x1f"), "", ""},
      {"asked for linemode: refused", t("ID\x22"), "", t("IN\x22")},
      {"a subnegotiation", t("aIS\x1f\x00\x50\x00\x19IEb"sv), "ab", ""},
      {"0xFF inside a subnegotiation", t("IS\x18IIxIEz"), "z", ""},
      {"NOP, go-ahead, are-you-there", t("I\xf1I\xf9I\xf6k"), "k", ""},
      {"refusals need no answer", t("IN\x01IX\x03"), "", ""},
      {"cr nul stays for the key decoder", std::string("\r\0", 2), std::string("\r\0", 2), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TelnetCodec codec;
    std::string data, replies;
    codec.take(c.in, data, replies);
    EXPECT_EQ(data, c.data);
    EXPECT_EQ(replies, c.replies);
  }
}

TEST(TelnetCodec, CommandsSplitOverReads) {
  TelnetCodec codec;
  std::string data, replies;
  // One byte per call puts a break at each position, including between the two halves of a doubled
  // 0xFF.
  const std::string in = t("aIW\x18") + t("IS\x1f\x00\x50IEbIIc"sv);
  for (char c : in) codec.take(std::string_view(&c, 1), data, replies);
  // The literal is split because c is a hex digit and would be read as part of the \xFF escape.
  EXPECT_EQ(data,
            "ab\xFF"
            "c");
  EXPECT_EQ(replies, t("IX\x18"));
}

TEST(TelnetCodec, OutputDoublesIacAndGuardsBareCr) {
  TelnetCodec codec;
  std::string out;
  codec.encode("\xFF\x1b[H\rA\r\n", out);
  // Outside binary mode a CR must be followed by LF or NUL, so the one before A gains a NUL and
  // the one before LF stays as it is.
  EXPECT_EQ(out, "\xFF\xFF\x1b[H\r\0A\r\n"s);
  // Once the client takes binary, a bare CR is data like any other byte.
  std::string data, replies;
  codec.take(t("ID") + std::string(1, '\0'), data, replies);
  out.clear();
  codec.encode("\xFF\rA", out);
  // Binary mode lifts only the CR rule; 0xFF still has to be doubled.
  EXPECT_EQ(out, "\xFF\xFF\rA");
}

}  // namespace
