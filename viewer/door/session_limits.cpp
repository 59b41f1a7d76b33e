/*
 * Keeps two deadlines: the end of the caller's time, fixed at construction, and the idle end,
 * which moves with each key. The queries change nothing and only compare `now` with stored times,
 * so all readings must come from one clock. An infinite limit needs no special case, as no finite
 * `now` reaches it.
 */
#include "session_limits.h"

#include <algorithm>

namespace ruk::viewer {

SessionLimits::SessionLimits(const Settings& settings, double now)
    : time_end_(now + settings.time_left),
      idle_limit_(settings.idle_limit),
      time_notice_from_(time_end_ - settings.time_notice_ahead),
      idle_warning_ahead_(settings.idle_warning_ahead),
      last_key_(now) {}

void SessionLimits::key_pressed(double now) {
  last_key_ = now;
  // A key before the notice is due does not count as having seen it.
  if (now >= time_notice_from_) time_notice_seen_off_ = true;
}

SessionLimits::End SessionLimits::end_at(double now) const {
  if (now >= time_end_) return End::kTimeUp;
  if (now - last_key_ >= idle_limit_) return End::kIdle;
  return End::kNone;
}

double SessionLimits::time_left_at(double now) const {
  return now >= time_end_ ? 0 : time_end_ - now;
}

bool SessionLimits::time_notice_at(double now) const {
  return now >= time_notice_from_ && !time_notice_seen_off_;
}

bool SessionLimits::idle_warning_at(double now) const {
  return now - last_key_ >= idle_limit_ - idle_warning_ahead_;
}

// Moments already past are skipped. Started at 0 with 600 s of time, 300 s idle and the default
// warnings, the moments are 600, 480, 300 and 240: at 0 the answer is 240, at 250 it is 300.
double SessionLimits::next_change(double now) const {
  double next = kNever;
  auto consider = [&](double at) {
    if (at > now) next = std::min(next, at);
  };
  consider(time_end_);
  if (!time_notice_seen_off_) consider(time_notice_from_);
  consider(last_key_ + idle_limit_);
  consider(last_key_ + idle_limit_ - idle_warning_ahead_);
  return next;
}

}  // namespace ruk::viewer
