#include "session_limits.h"

#include <gtest/gtest.h>

namespace {

using ruk::viewer::SessionLimits;
using End = SessionLimits::End;

// Ten minutes left, an idle limit of five; notices two and one minute ahead.
SessionLimits::Settings ten_and_five() {
  SessionLimits::Settings s;
  s.time_left = 600;
  s.idle_limit = 300;
  s.time_notice_ahead = 120;
  s.idle_warning_ahead = 60;
  return s;
}

TEST(SessionLimits, NoticesComeAheadAndKeysTakeThemAway) {
  SessionLimits l(ten_and_five(), 1000);
  EXPECT_EQ(l.end_at(1000), End::kNone);
  EXPECT_FALSE(l.idle_warning_at(1239));
  EXPECT_TRUE(l.idle_warning_at(1240));
  EXPECT_EQ(l.next_change(1000), 1240);
  EXPECT_EQ(l.end_at(1300), End::kIdle);
  l.key_pressed(1250);  // the warning goes, the idle clock starts again
  EXPECT_FALSE(l.idle_warning_at(1250));
  EXPECT_EQ(l.end_at(1300), End::kNone);
  EXPECT_EQ(l.next_change(1250), 1480);  // the time notice, before the idle warning at 1490

  l.key_pressed(1470);
  EXPECT_FALSE(l.time_notice_at(1479));
  EXPECT_TRUE(l.time_notice_at(1480));  // two minutes before 1600
  l.key_pressed(1500);                  // seen: it goes, and stays away
  EXPECT_FALSE(l.time_notice_at(1550));
  EXPECT_EQ(l.next_change(1500), 1600);
  EXPECT_EQ(l.end_at(1599), End::kNone);
  EXPECT_EQ(l.end_at(1600), End::kTimeUp);
}

TEST(SessionLimits, LimitsThatAreOff) {
  SessionLimits::Settings s = ten_and_five();
  s.idle_limit = SessionLimits::kNever;
  SessionLimits no_idle(s, 0);
  EXPECT_FALSE(no_idle.idle_warning_at(590));
  EXPECT_EQ(no_idle.end_at(599), End::kNone);
  s.time_left = SessionLimits::kNever;
  SessionLimits none(s, 0);
  EXPECT_EQ(none.end_at(1e9), End::kNone);
  EXPECT_FALSE(none.time_notice_at(1e9));
  EXPECT_EQ(none.next_change(0), SessionLimits::kNever);
}

TEST(SessionLimits, LittleTimeLeftShowsTheNoticeAtOnce) {
  SessionLimits::Settings s = ten_and_five();
  s.time_left = 60;
  SessionLimits l(s, 0);
  EXPECT_TRUE(l.time_notice_at(0));
  s.time_left = 0;
  EXPECT_EQ(SessionLimits(s, 5).end_at(5), End::kTimeUp);
}

}  // namespace
