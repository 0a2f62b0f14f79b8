#!/usr/bin/env python3
"""Timing and reporting helper of bench/run_bench.sh.

Usage:
  bench/measure.py run --cwd DIR --stdout FILE -- COMMAND [ARGS...]
      Runs COMMAND once in DIR with its standard output sent to FILE and
      prints "<wall seconds> <peak RSS in KiB>". Fails when the command
      does not exit with status 0.
  bench/measure.py report RESULTS
      Prints the benchmark table from the tab-separated rows that
      run_bench.sh collected in RESULTS.

Wall time comes from a monotonic clock around spawn and wait, peak RSS from
the child's own rusage (wait4), so neither includes this script's start-up.
"""

import math
import os
import statistics
import sys
import time


def run(argv):
    cwd = stdout = None
    while argv and argv[0] != "--":
        option, value, argv = argv[0], argv[1], argv[2:]
        if option == "--cwd":
            cwd = value
        elif option == "--stdout":
            stdout = value
        else:
            sys.exit(f"measure.py: unknown option {option}")
    command = argv[1:]
    if cwd is None or stdout is None or not command:
        sys.exit(__doc__.strip().splitlines()[2])
    os.chdir(cwd)
    redirect = [(os.POSIX_SPAWN_OPEN, 1, stdout, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)]
    start = time.perf_counter()
    try:
        pid = os.posix_spawnp(command[0], command, os.environ, file_actions=redirect)
    except OSError as error:
        sys.exit(f"measure.py: cannot run {command[0]}: {error}")
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"measure.py: {command[0]} ended with status {code} in {cwd}")
    print(f"{wall:.6f} {usage.ru_maxrss}")


def report(path):
    # Rows: "<size> corpus <files> <inputs> <bytes>" and "<size> <kind> <wall seconds>
    # <peak RSS KiB>", one per run; the kinds are cat, and for each twofold binary its name
    # (twofold, base) and the name with "-q" for its quiet runs.
    corpus, walls, rss = {}, {}, {}
    with open(path, encoding="ascii") as f:
        for line in f:
            size, kind, *values = line.split()
            if kind == "corpus":
                corpus[int(size)] = [int(v) for v in values]
            else:
                walls.setdefault((int(size), kind), []).append(float(values[0]))
                rss.setdefault((int(size), kind), []).append(int(values[1]))
    binaries = [name for name in ("twofold", "base")
                if any((size, name) in walls for size in corpus)]

    head = ("binary", "files", "inputs", "input MB", "twofold s", "MB/s", "peak RSS MB",
            "RSS/input", "cat s", "twofold/cat", "-q s", "-q/cat", "growth")
    rows = [head]
    for name in binaries:
        previous = None
        for size in sorted(corpus):
            files, inputs, size_bytes = corpus[size]
            tool = statistics.median(walls[(size, name)])
            floor = statistics.median(walls[(size, "cat")])
            quiet = statistics.median(walls[(size, name + "-q")])
            peak = max(rss[(size, name)] + rss[(size, name + "-q")]) * 1024
            growth = "-"
            if previous and files != previous[0] and tool > 0 and previous[1] > 0:
                growth = f"{math.log(tool / previous[1]) / math.log(files / previous[0]):.2f}"
            rows.append((
                name, str(files), str(inputs), f"{size_bytes / 1e6:.1f}", f"{tool:.3f}",
                f"{size_bytes / 1e6 / tool:.0f}" if tool > 0 else "-",
                f"{peak / 1e6:.1f}", f"{peak / size_bytes:.2f}" if size_bytes > 0 else "-",
                f"{floor:.3f}", f"{tool / floor:.2f}" if floor > 0 else "-",
                f"{quiet:.3f}", f"{quiet / floor:.2f}" if floor > 0 else "-", growth,
            ))
            previous = (files, tool)
    widths = [max(len(row[i]) for row in rows) for i in range(len(head))]
    for row in rows:
        print("  ".join(cell.rjust(width) for cell, width in zip(row, widths)))


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "run":
        run(sys.argv[2:])
    elif len(sys.argv) == 3 and sys.argv[1] == "report":
        report(sys.argv[2])
    else:
        sys.exit(__doc__.strip())


if __name__ == "__main__":
    main()
