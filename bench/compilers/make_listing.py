#!/usr/bin/env python3
"""Writes a realistic listing for the compiler benchmark.

  make_listing.py wildcat N OUT   a Wildcat! master listing of N lines: a
                                  header, "**** " area markers every 1000 to
                                  3000 lines with blank lines around them,
                                  headings, and entries "NAME.EXT 9999k
                                  MM/DD/YY DESCRIPTION", CR LF line ends
  make_listing.py pcboard N OUT   a PCBoard listing of N lines: entries with
                                  byte counts ending in column 21, dates
                                  MM-DD-YY, descriptions from column 34, and
                                  "| " continuation lines under about half
                                  of them
  make_listing.py noeol BYTES OUT BYTES bytes with no line end at all
"""
import random
import sys

WORDS = ("utility game graphics viewer shareware version update archive file "
         "modem terminal door BBS upload the for and with new fast small "
         "complete editor compiler library source text adventure VGA EGA "
         "sound printer disk backup menu player 1993 registered").split()
EXTS = ("ZIP", "ARJ", "LZH", "EXE", "TXT", "GIF", "ARC", "COM", "DOC")
TITLES = ("Games", "Utilities", "Telecomputing", "Graphics", "Programming",
          "Word Processing", "Business", "Education", "Music and Sound",
          "New Uploads", "Windows Files", "OS/2 Files")


def name(rng):
    base = "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-")
                   for _ in range(rng.randint(3, 8)))
    return base + "." + rng.choice(EXTS)


def description(rng, limit):
    words = []
    while len(" ".join(words)) < rng.randint(15, limit):
        words.append(rng.choice(WORDS))
    return " ".join(words)


def date(rng, sep):
    return "%02d%s%02d%s%02d" % (rng.randint(1, 12), sep, rng.randint(1, 28),
                                 sep, rng.randint(85, 93))


class Pool:
    """Names, descriptions and dates drawn once, then picked from, so that
    a million lines take seconds to write."""

    def __init__(self, rng, limit, sep):
        self.rng = rng
        self.names = [name(rng) for _ in range(4096)]
        self.descriptions = [description(rng, limit) for _ in range(4096)]
        self.dates = [date(rng, sep) for _ in range(1024)]

    def pick(self):
        r = self.rng.getrandbits(32)
        return (self.names[r & 4095], self.descriptions[(r >> 12) & 4095],
                self.dates[(r >> 22) & 1023])


def wildcat(n, out, rng):
    pool = Pool(rng, 53, "/")
    lines = ["File listing date: 03/15/93", ""]
    area = 0
    next_marker = len(lines)
    while len(lines) < n:
        if len(lines) >= next_marker:
            area += 1
            lines += ["**** %s %d" % (rng.choice(TITLES), area), ""]
            next_marker = len(lines) + rng.randint(1000, 3000)
        elif rng.random() < 0.01:
            lines += ["", "  %s" % description(rng, 40).upper()]
        else:
            n_, d, t = pool.pick()
            lines.append("%-12s %4dk %s %s" % (n_, rng.randint(1, 2999), t, d))
    write(out, lines[:n])


def pcboard(n, out, rng):
    pool = Pool(rng, 45, "-")
    lines = []
    while len(lines) < n:
        n_, d, t = pool.pick()
        lines.append("%-12s %8d  %s  %s" % (n_, rng.randint(100, 3999999), t, d))
        while rng.random() < 0.45 and len(lines) < n:
            lines.append(" " * 31 + "| " + pool.pick()[1])
    write(out, lines[:n])


def write(out, lines):
    with open(out, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def noeol(size, out):
    block = bytes(range(32, 127)) * 700
    with open(out, "wb") as f:
        while size > 0:
            f.write(block[:size])
            size -= len(block)


def main():
    kind, count, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    rng = random.Random(1993)
    if kind == "wildcat":
        wildcat(count, out, rng)
    elif kind == "pcboard":
        pcboard(count, out, rng)
    elif kind == "noeol":
        noeol(count, out)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
