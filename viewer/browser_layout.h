// Where the browser's value fields and table cells stand on the 80 x 25
// screen (rows and columns from 1), and the colours they are printed in.
#pragma once

namespace ruk::viewer::layout {

// File info panel and download-time panel values: bright white on red.
inline constexpr int kPanelFg = 15, kPanelBg = 4;
inline constexpr int kRecordNumberRow = 5, kRecordNumberCol = 15;
inline constexpr int kRecordCountRow = 5, kRecordCountCol = 25;
inline constexpr int kTotalSizeRow = 6, kTotalSizeCol = 22;
inline constexpr int kTime1200Row = 5, kTime1200Col = 45;
inline constexpr int kTime2400Row = 6, kTime2400Col = 45;
inline constexpr int kTime9600Row = 5, kTime9600Col = 66;
inline constexpr int kTime19200Row = 6, kTime19200Col = 66;

// Search panel values: blue on cyan (bright white would be 2.9:1).
inline constexpr int kSearchFg = 1, kSearchBg = 3;
inline constexpr int kSearchTextRow = 10, kSearchTextCol = 22, kSearchTextMax = 10;
inline constexpr int kAreaNumberRow = 11, kAreaNumberCol = 22;
inline constexpr int kProgressRow = 12, kProgressCol = 22, kProgressWidth = 4;

// The file table: frame in dark grey on light grey, page lines in rows
// 15 to 21, ordinary lines blue on light grey, the highlighted one light
// grey on blue.
inline constexpr int kFrameFg = 8, kFrameBg = 7;
inline constexpr int kTableTopRow = 14, kTableBottomRow = 22;
inline constexpr int kFirstLineRow = 15, kPageLines = 7;
inline constexpr int kLineFg = 1, kLineBg = 7;
inline constexpr int kHighlightFg = 7, kHighlightBg = 1;
inline constexpr int kNameCol = 3, kSizeCol = 18, kDateCol = 25, kDescriptionCol = 34;
inline constexpr int kDateSeparatorCol = 33;

}  // namespace ruk::viewer::layout
