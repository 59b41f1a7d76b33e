// One figure for a file's size and for its download time, wherever one is
// shown: the viewer's list and results, its panels and their total, the
// tag line, the "Sending" box, refusals and the download log, and the
// total size rukarea lists for an area.
//
// A size is taken in bytes where they are known (the area's full data,
// full_data.h; the file on disk when it is sent), else as the record's K of
// 1,024 bytes. It is shown in K up to 9,999K, then in whole M up to 999M,
// then in G (and T) with one decimal below 10 and whole above, each
// rounded up, so that a file is never shown smaller than it is: 386 bytes
// is "1K", 900,000 bytes "879K", 5,421,137,920 bytes "5.1G". A record's
// K shows as the compilers wrote them ("219K", "700M").
//
// A download time is the bytes at ten bits a byte at the line's speed in
// bits a second, the rule the door sends by. It is shown with one decimal
// in min below an hour, hr below a day, day below a year, then yr, rounded
// up ("0.9 min", "20.4 hr", "6.5 day"). The time a caller has left is
// rounded down, so that a refusal never shows the time a batch needs and
// the time left as one figure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "compiled_listing.h"
#include "full_data.h"

namespace ruk {

/// A figure as the screens print it: the number and its unit ("879", "K";
/// "7.9", "min"), and the two as one text ("879K", "7.9 min").
struct Figure {
  std::string number;
  std::string_view unit;
  std::string text() const;
};

/// The bytes of a record's file as its size is shown and summed: the full
/// data's count where it has one, else the K its size text stands for
/// (size_kilobytes() of size_text.h) times 1,024.
std::uint64_t file_bytes(const FileRecord& r, const FullData& full);

/// The bytes its download time is worked out from: the full data's count
/// where it has one, else the K of its download factor (download_kilobytes()
/// of size_text.h) times 1,024. The two K of a record agree but where a
/// layout wrote them apart (a PCBoard byte count of seven digits), as the
/// panels and the totals always read them.
std::uint64_t download_bytes(const FileRecord& r, const FullData& full);

/// A size of `bytes` in K, M, G or T, rounded up. 0 bytes is "0K".
Figure size_figure(std::uint64_t bytes);

/// The seconds `bytes` take at `bps` bits a second, ten bits a byte (a
/// speed of 0 or less counts as 19,200).
double send_seconds(std::uint64_t bytes, long bps);

/// The download time of `bytes` at `bps`, rounded up.
Figure time_figure(std::uint64_t bytes, long bps);

/// A time left of `seconds` (0 or more), rounded down.
Figure time_left_figure(double seconds);

}  // namespace ruk
