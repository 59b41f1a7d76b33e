// The time limits of a door session, on a clock of seconds (any origin).
//
// - The caller's time: the door ends when it is used up; from
//   `time_notice_ahead` before that a notice is due, until the next key.
// - The idle limit: the door ends after `idle_limit` without a key; from
//   `idle_warning_ahead` before that a warning is due, until the next key.
// Either limit can be off. Pure: the console asks with its clock's reading.
#pragma once

#include <limits>

namespace ruk::viewer {

class SessionLimits {
 public:
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  struct Settings {
    double time_left = kNever;   // seconds from the start; kNever: no limit
    double idle_limit = kNever;  // seconds without a key; kNever: no limit
    double time_notice_ahead = 120;
    double idle_warning_ahead = 60;
  };

  enum class End { kNone, kTimeUp, kIdle };

  SessionLimits(const Settings& settings, double now);

  void key_pressed(double now);

  End end_at(double now) const;
  // Seconds until the caller's time ends (kNever without a limit; 0 once
  // it has).
  double time_left_at(double now) const;
  bool time_notice_at(double now) const;
  bool idle_warning_at(double now) const;
  // When end_at(), time_notice_at() or idle_warning_at() next change
  // without a key, kNever if none will.
  double next_change(double now) const;

 private:
  double time_end_;
  double idle_limit_;
  double time_notice_from_;
  double idle_warning_ahead_;
  double last_key_;
  bool time_notice_seen_off_ = false;  // a key came after the notice was due
};

}  // namespace ruk::viewer
