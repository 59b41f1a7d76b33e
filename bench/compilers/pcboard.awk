# The PCBoard column conversion in awk, for the benchmark: every line becomes
# an 80-byte record in the file named by -v out=..., with the same date
# conversion as rukdor and filler records up to 8 at the end, and its full
# data (the size in bytes, the date with its day and four-digit year) a line
# in out ".full".
BEGIN {
  RS = "\r\n|\n|\r"
  split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", names, " ")
  for (i = 1; i <= 12; i++) month[sprintf("%02d", i)] = names[i]
  mt = ""
  n = 0
  full = out ".full"
}
{
  date = substr($0, 24, 8)
  m = substr(date, 1, 2)
  y = length(date) < 2 ? date : substr(date, length(date) - 1)
  if (m == "01" && y == "01") mt = "   "
  else if (m in month) mt = month[m]
  if (mt != "   ") mt = substr(mt " " y, 1, 8)
  d = mt
  sub(/ +$/, "", d)
  dl = int(substr($0, 14, 7) / 100)
  if (dl > 32767) dl = 32767
  printf "%-12s%-5s%-8s%-53s%c%c", substr($0, 1, 12), substr($0, 15, 4), d, substr($0, 34, 53),
         dl % 256, int(dl / 256) > out
  yy = substr(date, 7, 2) + 0
  printf "%d %04d-%s-%s\n", substr($0, 14, 9), yy < 80 ? 2000 + yy : 1900 + yy, m,
         substr(date, 4, 2) > full
  n++
}
END {
  for (; n < 8; n++) printf "%-12s%-5s%-8s%-53s%c%c", "\250", "\250", "\250", "\250", 0, 0 > out
}
