# The Wildcat! column conversion in awk, for the benchmark: one area, every
# line with a full stop in columns 1-12 becomes an 80-byte record in the file
# named by -v out=..., with the same date conversion as rukms, and its full
# data (the date with its day and four-digit year) a line in out ".full".
BEGIN {
  RS = "\r\n|\n|\r"
  split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", names, " ")
  for (i = 1; i <= 12; i++) month[sprintf("%02d", i)] = names[i]
  mt = ""
  full = out ".full"
}
{
  name = substr($0, 1, 12)
  if (index(name, ".") == 0) next
  size = substr($0, 14, 4)
  date = substr($0, 20, 8)
  m = substr(date, 1, 2)
  y = length(date) < 2 ? date : substr(date, length(date) - 1)
  if (m == "01" && y == "01") mt = "   "
  else if (m in month) mt = month[m]
  if (mt != "   ") mt = substr(mt " " y, 1, 8)
  d = mt
  sub(/ +$/, "", d)
  dl = int(size + 0)
  if (dl > 32767) dl = 32767
  printf "%-12s%-5s%-8s%-53s%c%c", name, size, d, substr($0, 29, 53), dl % 256, int(dl / 256) > out
  yy = substr(date, 7, 2) + 0
  printf "%04d-%s-%s\n", yy < 80 ? 2000 + yy : 1900 + yy, m, substr(date, 4, 2) > full
}
