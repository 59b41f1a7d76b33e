/*
 * Maps rows to entries and back, starting a table of first rows only when add() meets the first
 * continuation row behind an entry.
 */
#include "entries.h"

#include <algorithm>

namespace ruk::viewer {

void Entries::add(long row, bool starts) {
  rows_ = row;
  if (!starts && count_ > 0) {
    if (identity_) {
      identity_ = false;
      starts_.reserve(static_cast<std::size_t>(count_));
      for (long k = 1; k <= count_; ++k) starts_.push_back(static_cast<std::int32_t>(k));
    }
    return;
  }
  ++count_;
  if (!identity_) starts_.push_back(static_cast<std::int32_t>(row));
}

long Entries::first_row(long number) const {
  if (identity_) return number;
  return starts_[static_cast<std::size_t>(number - 1)];
}

long Entries::last_row(long number) const {
  if (number >= count_) return rows_;
  return first_row(number + 1) - 1;
}

long Entries::number_of(long row) const {
  // Without entries the lower bound drops to 0, since clamp() needs it not above the upper one.
  if (identity_) return std::clamp(row, count_ == 0 ? 0L : 1L, count_);
  // With starts_ {1, 2, 4}, row 3 finds the position of 4, index 2, which is the number of its
  // entry.
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), row);
  return std::max(static_cast<long>(it - starts_.begin()), 1L);
}

}  // namespace ruk::viewer
