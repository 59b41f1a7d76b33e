#!/usr/bin/env python3
"""Times the listing compilers side by side with cp and awk.

  bench.py DIR [LINES]

DIR is a build directory (rukms in DIR/wildcat, rukdor in DIR/pcboard) or
a directory that holds both programs. For a Wildcat! and a PCBoard listing of
LINES lines (1,000,000 by default) each compiler runs with its output on a
real 80 x 25 pseudo-terminal and with no terminal; beside them, in the same
run, cp copies the listing, an awk program does the same column conversion
(records and each record's full data), and a bare C loop writes one 80-byte
record and one 24-byte full data entry per line (the floor of any compiler
of this kind, whose compile writes both files; the loop that writes the
records alone is shown beside it). A 100 MB file without a line end shows
that memory stays flat. Each figure is the best of a few rounds, in each of which every
command of a listing runs once in turn; peak resident memory comes from
/usr/bin/time. The figures are printed as ratios.

The targets, set by the job rather than by cp: within 1.1 x the bare record
loop without a terminal and within 1.3 x on a pseudo-terminal (the progress
screen's share), at least 12 x faster than awk without a terminal (awk has
none), peak memory under 16 MB, and
the same for the listing without a line end. The field reader (--layout
auto, no terminal) within 3 x the compiler's own layout on the same listing,
under 16 MB, and linear: its time per line on the whole listing within 1.25 x
its time per line on the listing's first half.
"""
import fcntl
import os
import pty
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RUNS = 11


def run_once(cmd, on_pty=False, clean=()):
    """Wall time in seconds and peak RSS in KB of one run of cmd."""
    for path in clean:
        if os.path.exists(path):
            os.remove(path)
    report = os.path.abspath("time.out")
    full = ["/usr/bin/time", "-f", "%M", "-o", report] + cmd
    start = time.perf_counter()
    if on_pty:
        pid, master = pty.fork()
        if pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.execv(full[0], full)
        while True:
            try:
                if not os.read(master, 65536):
                    break
            except OSError:
                break
        _, status = os.waitpid(pid, 0)
        os.close(master)
        code = os.waitstatus_to_exitcode(status)
    else:
        code = subprocess.call(full, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    if code not in (0, 1):
        sys.exit("%s ended with status %d" % (" ".join(cmd), code))
    with open(report) as f:
        return elapsed, int(f.read().split()[-1])


def lines_of(path):
    """The number of CR LF lines of the listing at `path`."""
    with open(path, "rb") as f:
        return f.read().count(b"\r\n")


def timed(runs):
    """Best wall time and largest peak RSS of each of `runs` (label -> the
    arguments of run_once), over RUNS rounds in which every one runs once in
    turn: a shared machine that slows down for a while slows all of them,
    so the ratios of the best times compare runs made moments apart."""
    best = {}
    for _ in range(RUNS):
        for label, (cmd, on_pty, clean) in runs.items():
            elapsed, rss = run_once(cmd, on_pty, clean)
            seconds, peak = best.get(label, (elapsed, 0))
            best[label] = (min(seconds, elapsed), max(peak, rss))
    return best


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    top = os.path.abspath(sys.argv[1])
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000

    def program(name, subdir):
        for path in (os.path.join(top, name), os.path.join(top, subdir, name)):
            if os.path.exists(path):
                return path
        return os.path.join(top, name)

    rukms, rukdor = program("rukms", "wildcat"), program("rukdor", "pcboard")
    awk = shutil.which("mawk") or shutil.which("awk")
    work = tempfile.mkdtemp(prefix="ruk-bench-")
    try:
        os.chdir(work)
        floor = None
        if shutil.which("cc"):
            subprocess.check_call(["cc", "-O2", "-o", "record_floor",
                                   os.path.join(HERE, "record_floor.c")])
            floor = os.path.abspath("record_floor")
        gen = os.path.join(HERE, "make_listing.py")
        subprocess.check_call([sys.executable, gen, "wildcat", str(lines), "wildcat.lst"])
        subprocess.check_call([sys.executable, gen, "pcboard", str(lines), "pcboard.lst"])
        subprocess.check_call([sys.executable, gen, "noeol", str(100 * 1024 * 1024),
                               "noeol.lst"])
        print("%d-line listings: Wildcat! %.1f MB, PCBoard %.1f MB; awk is %s" % (
            lines, os.path.getsize("wildcat.lst") / 1e6, os.path.getsize("pcboard.lst") / 1e6,
            os.path.basename(awk)))
        print()
        print("%-34s %9s %9s %9s %10s %8s" % ("", "seconds", "x cp", "x bare", "awk / it",
                                               "peak MB"))
        ok = True
        for name, listing, program, script in (
                ("rukms", "wildcat.lst", rukms, "wildcat.awk"),
                ("rukdor", "pcboard.lst", rukdor, "pcboard.awk")):
            if not os.path.exists(program):
                print("%s: not built, skipped" % name)
                continue
            args = [program, listing, "1"]
            # Every run starts without the files it writes, as the floor does.
            out = ["Dir1a", "Dir1a.full"]
            half = "half-" + listing
            with open(listing, "rb") as whole, open(half, "wb") as part:
                data = whole.read()
                cut = data.find(b"\r\n", len(data) // 2) + 2
                part.write(data[:cut])
            runs = {"cp": (["cp", listing, "copy.lst"], False, ["copy.lst"]),
                    "plain": (args, False, out),
                    "pty": (args, True, out),
                    "auto": ([program, "--layout", "auto", listing, "1"], False, out),
                    "auto half": ([program, "--layout", "auto", half, "1"], False, out)}
            if floor:
                runs["floor"] = ([floor, listing, "floor.out", "floor.full"], False,
                                 ["floor.out", "floor.full"])
                runs["records floor"] = ([floor, listing, "floor.out"], False, ["floor.out"])
            runs["awk"] = ([awk, "-v", "out=awk.out", "-f", os.path.join(HERE, script), listing],
                           False, ["awk.out", "awk.out.full"])
            best = timed(runs)
            (cp, cp_rss), (awk_s, awk_rss) = best["cp"], best["awk"]
            plain, on_pty = best["plain"], best["pty"]
            bare = best["floor"][0] if floor else None
            rows = [("cp", cp, cp_rss), ("awk conversion", awk_s, awk_rss)]
            if floor:
                rows.append(("bare records alone (C)",) + best["records floor"])
                rows.append(("bare records and full data (C)",) + best["floor"])
            rows += [(name + ", no terminal",) + plain, (name + ", pseudo-terminal",) + on_pty,
                     (name + " --layout auto",) + best["auto"],
                     (name + " --layout auto, half",) + best["auto half"]]
            print(name + ":")
            for label, seconds, rss in rows:
                print("  %-32s %9.3f %9.2f %9s %10.1f %8.1f" % (
                    label, seconds, seconds / cp,
                    "%.2f" % (seconds / bare) if bare else "-", awk_s / seconds, rss / 1024))
            # awk runs without a terminal, so the compile it is held to is
            # the one without a terminal too; the pseudo-terminal's share is
            # what its own 1.3 x budget allows (its awk / it is in the table).
            for label, (seconds, rss), budget, against_awk in (
                    ("no terminal", plain, 1.1, True), ("pseudo-terminal", on_pty, 1.3, False)):
                verdicts = [bare is None or seconds <= budget * bare, rss < 16 * 1024]
                words = ["within %.1f x the bare loop %s" % (budget, "yes" if verdicts[0] else "NO")]
                if against_awk:
                    verdicts.append(awk_s >= 12 * seconds)
                    words.append("12 x faster than awk %s" % ("yes" if verdicts[-1] else "NO"))
                words.append("under 16 MB %s" % ("yes" if verdicts[1] else "NO"))
                ok = ok and all(verdicts)
                print("  %s, %s: %s" % (name, label, ", ".join(words)))
            (auto_s, auto_rss), (half_s, _) = best["auto"], best["auto half"]
            half_lines = lines_of("half-" + listing)
            per_line = (auto_s / lines) / (half_s / half_lines)
            verdicts = (auto_s <= 3 * plain[0], per_line <= 1.25, auto_rss < 16 * 1024)
            ok = ok and all(verdicts)
            print("  %s --layout auto: %.2f x its own layout, within 3 x %s; %.2f x the time per "
                  "line of half the listing, linear %s; under 16 MB %s" % (
                      name, auto_s / plain[0], "yes" if verdicts[0] else "NO", per_line,
                      "yes" if verdicts[1] else "NO", "yes" if verdicts[2] else "NO"))
        for name, program in (("rukms", rukms), ("rukdor", rukdor)):
            if os.path.exists(program):
                seconds, rss = timed(
                    {"noeol": ([program, "noeol.lst", "1"], False, ["Dir1a", "Dir1a.full"])})["noeol"]
                print("%s, 100 MB without a line end: %.3f s, peak %.1f MB (under 16 MB %s)" % (
                    name, seconds, rss / 1024, "yes" if rss < 16 * 1024 else "NO"))
                ok = ok and rss < 16 * 1024
        print()
        print("all targets met" if ok else "some targets missed (see NO above)")
    finally:
        os.chdir("/")
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
