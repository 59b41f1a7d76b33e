/*
 * Translates between record numbers and ordinals of real records, storing a table only once a
 * filler has come before a real record.
 */
#include "real_records.h"

#include <algorithm>

namespace ruk::viewer {

void RealRecords::add(long record, bool filler) {
  if (filler) return;
  ++count_;
  if (identity_ && record == count_) return;
  if (identity_) {
    // The first real record behind a filler: from here on the map is kept.
    identity_ = false;
    records_.reserve(static_cast<std::size_t>(count_));
    // With records 1, 2, filler, 4: at record 4 count_ is 3, so 1 and 2 are filled in here and 4
    // follows below.
    for (long i = 1; i < count_; ++i) records_.push_back(static_cast<std::int32_t>(i));
  }
  records_.push_back(static_cast<std::int32_t>(record));
}

long RealRecords::record(long ordinal) const {
  if (identity_) return ordinal;
  return records_[static_cast<std::size_t>(ordinal - 1)];
}

long RealRecords::ordinal(long record) const {
  if (identity_) return std::min(record, count_);
  // Counts the stored numbers up to record: with 1, 2, 4 stored, filler 3 gives 2.
  const auto it = std::upper_bound(records_.begin(), records_.end(), record);
  return static_cast<long>(it - records_.begin());
}

}  // namespace ruk::viewer
