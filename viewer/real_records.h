// Which records of a compiled listing are real records (not filler records).
//
// The browser numbers real records 1 to N: the record number it shows, its
// current record and its page start are such ordinals. The compilers put
// filler records only behind the last real record, so ordinal i is record i.
// A foreign file may hold a filler record in front of a real one; that
// filler is skipped as if it were not there, and ordinals then map to the
// records around it. The map is built record by record by the totals pass
// and costs no memory while the identity holds.
#pragma once

#include <cstdint>
#include <vector>

namespace ruk::viewer {

class RealRecords {
 public:
  // Called for records 1, 2, 3 ... in order.
  void add(long record, bool filler);

  // N, the number of real records.
  long count() const { return count_; }
  // The record number of real record `ordinal` (1 to count()).
  long record(long ordinal) const;
  // The ordinal of real record `record`; a filler record gives the ordinal
  // of the real record before it (0 when none).
  long ordinal(long record) const;

 private:
  long count_ = 0;
  bool identity_ = true;               // every real record so far is record == ordinal
  std::vector<std::int32_t> records_;  // record numbers by ordinal, once not identity
};

}  // namespace ruk::viewer
