#!/usr/bin/env python3
"""Times rukscan over large download directories, side by side with
`ls -l` of the same directory (which reads the same names and the same
file status, and prints a line per file):

  scan_bench.py DIR [FILES]

DIR is a build directory (rukscan in DIR/rukscan) or a directory holding
rukscan; FILES the size of the large directory (default 100,000). In a
fresh scratch directory it makes a directory of FILES small files, one of
FILES / 10 (does the cost per file stay the same?), and one of 1,000 zip
archives each with a FILE_ID.DIZ; it times rukscan writing each listing,
and `rukscan --update` of the large listing with nothing changed (every
file matched to its entry), against `ls -l` of the same directory. Each
figure is the best of a few runs. Printed: milliseconds per 1,000 files
(per archive for the archives), the ratio to `ls -l`, and for the small
directory the ratio of its cost per file to the large one's.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

RUNS = 3
ARCHIVES = 1000


def find_rukscan(build):
    for candidate in (os.path.join(build, "rukscan", "rukscan"), os.path.join(build, "rukscan")):
        if os.path.isfile(candidate) and os.access(candidate, os.X_OK):
            return candidate
    sys.exit("no rukscan in %s" % build)


def plain_directory(path, files):
    os.mkdir(path)
    body = b"x" * 100
    for i in range(files):
        with open(os.path.join(path, "FILE%06d.TXT" % i), "wb") as f:
            f.write(body)


def archive_directory(path):
    os.mkdir(path)
    for i in range(ARCHIVES):
        with zipfile.ZipFile(os.path.join(path, "GAME%04d.ZIP" % i), "w",
                             zipfile.ZIP_DEFLATED) as z:
            z.writestr("README.TXT", "Read me first\r\n" * 20)
            z.writestr("FILE_ID.DIZ", "\x1b[1;33mGAME %d\x1b[0m v1.0\r\nAn arcade game for "
                       "one or two players, with sound\r\n" % i)
            z.writestr("GAME.EXE", os.urandom(2000))


def best(cmd):
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        code = subprocess.call(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
        if code != 0:
            sys.exit("%s ended with status %d" % (" ".join(cmd), code))
    return min(times)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    rukscan = find_rukscan(sys.argv[1])
    files = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    work = tempfile.mkdtemp(prefix="ruk-scan-bench-")
    try:
        large, small, archives = (os.path.join(work, n) for n in ("large", "small", "archives"))
        plain_directory(large, files)
        plain_directory(small, files // 10)
        archive_directory(archives)
        listing = os.path.join(work, "LARGE.TXT")
        with open(listing, "wb") as out:
            subprocess.check_call([rukscan, large], stdout=out, stderr=subprocess.DEVNULL)

        print("%-36s %12s %12s %10s" % ("rukscan over", "ms", "ls -l ms", "x ls -l"))
        rows = [
            ("%d files, per 1,000" % files, [rukscan, large], ["ls", "-l", large], files / 1000),
            ("%d files, per 1,000" % (files // 10), [rukscan, small], ["ls", "-l", small],
             files / 10000),
            ("--update, %d kept, per 1,000" % files, [rukscan, "--check", "--update", listing, large],
             ["ls", "-l", large], files / 1000),
            ("%d zip archives, per archive" % ARCHIVES, [rukscan, archives],
             ["ls", "-l", archives], ARCHIVES),
        ]
        per = {}
        for name, cmd, reference, units in rows:
            t, r = best(cmd), best(reference)
            per[name] = t / units
            print("%-36s %12.3f %12.3f %10.2f" % (name, 1000 * t / units, 1000 * r / units, t / r))
        large_name, small_name = rows[0][0], rows[1][0]
        print("cost per file, %d against %d files: %.2f (1.00 is linear; the start-up weighs more in the small one)"
              % (files // 10, files, per[small_name] / per[large_name]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
