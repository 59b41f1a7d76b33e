/* The least any compiler of this kind does, for the benchmark's reference:
   read the listing in 64 KiB blocks, cut it at line feeds, and write one
   80-byte record per line (the line's first bytes, blank padded) through a
   64 KiB buffer. No columns, no dates, no screen.
   usage: record_floor LISTING OUTPUT */
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

static char out[65536 + 80];
static size_t used;

static int flush_out(int fd) {
  size_t done = 0;
  while (done < used) {
    ssize_t n = write(fd, out + done, used - done);
    if (n < 0) return -1;
    done += (size_t)n;
  }
  used = 0;
  return 0;
}

int main(int argc, char** argv) {
  static char in[65536];
  char rec[80];
  ssize_t n;
  if (argc != 3) return 2;
  int src = open(argv[1], O_RDONLY), dst = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (src < 0 || dst < 0) return 1;
  while ((n = read(src, in, sizeof in)) > 0) {
    const char* p = in;
    const char* end = in + n;
    const char* lf;
    while ((lf = memchr(p, '\n', (size_t)(end - p))) != NULL) {
      size_t len = (size_t)(lf - p) < 78 ? (size_t)(lf - p) : 78;
      memset(rec, ' ', sizeof rec);
      memcpy(rec, p, len);
      memcpy(out + used, rec, sizeof rec);
      used += sizeof rec;
      if (used >= 65536 && flush_out(dst) != 0) return 1;
      p = lf + 1;
    }
  }
  return flush_out(dst) != 0 || n < 0;
}
