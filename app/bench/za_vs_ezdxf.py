#!/usr/bin/env python3
"""Compares the converter's whole run with an outside reader's load alone:
for each DXF, the median of several zapdf runs (a default job, wall time and
peak memory) against the median of python3-ezdxf's readfile of the same file
(the Debian package, run by /usr/bin/python3 in one process of its own
for all files; a measuring tool only). Prints per file the ratio reader / converter and the
converter's peak memory over the file size; then the ten largest apart.

    usage: za_vs_ezdxf.py PATH/TO/zapdf [--runs N] PATH..."""
import json, os, statistics, subprocess, sys, tempfile, time

# One reader process for all files: its start and import stay out of the times.
READER = """import statistics, sys, time
import ezdxf
runs = int(sys.argv[1])
for path in sys.stdin.read().splitlines():
    times = []
    for _ in range(runs):
        try:
            t = time.perf_counter()
            ezdxf.readfile(path)
            times.append(time.perf_counter() - t)
        except Exception:
            break
    print(statistics.median(times) if times else "nan", flush=True)
"""


def dxf_files(paths):
    for p in paths:
        if os.path.isdir(p):
            for d, _, fs in os.walk(p):
                yield from sorted(os.path.join(d, f) for f in fs if f.lower().endswith(".dxf"))
        elif p.lower().endswith(".dxf"):
            yield p


def convert(program, path, work):
    job = {"Input-options": {"Input-file": os.path.abspath(path), "Output-file": "out.pdf",
                             "Output-json": "report.json", "Temp-path": "."}}
    with open(os.path.join(work, "job.json"), "w") as f:
        json.dump(job, f)
    start = time.perf_counter()
    child = subprocess.Popen([program, "job.json"], cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    return time.perf_counter() - start, usage.ru_maxrss * 1024, status


def read_outside(paths, runs):
    out = subprocess.run(["/usr/bin/python3", "-c", READER, str(runs)], input="\n".join(paths), capture_output=True,
                         text=True)
    times = [float(t) for t in out.stdout.split()]
    return {p: (t if t == t else None) for p, t in zip(paths, times)}


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__)
        return 2
    program = os.path.abspath(args.pop(0))
    runs = 3
    if args[:1] == ["--runs"]:
        runs = int(args[1])
        args = args[2:]
    rows = []
    print(f"{'reader s':>9} {'zapdf s':>9} {'ratio':>7} {'peak/file':>9}  file")
    paths = list(dxf_files(args))
    outside = read_outside(paths, runs)
    with tempfile.TemporaryDirectory() as work:
        for path in paths:
            ours = [convert(program, path, work) for _ in range(runs)]
            size = os.path.getsize(path)
            mine = statistics.median(t for t, _, _ in ours)
            peak = max(m for _, m, _ in ours)
            other = outside.get(path)
            ratio = other / mine if other else None
            rows.append((size, path, mine, other, ratio, peak / max(size, 1)))
            print(f"{other if other else float('nan'):9.3f} {mine:9.3f} {ratio if ratio else float('nan'):7.2f} "
                  f"{peak / max(size, 1):9.1f}  {path}", flush=True)
    rated = [r for r in rows if r[4]]
    print(f"\nslower than the reader: {sum(1 for r in rated if r[4] < 1)} of {len(rated)}; "
          f"median ratio {statistics.median(r[4] for r in rated) if rated else float('nan'):.2f}; "
          f"peak over 8 x file size: {sum(1 for r in rows if r[5] > 8)}")
    print("ten largest:")
    for size, path, mine, other, ratio, per in sorted(rows, reverse=True)[:10]:
        print(f"{other if other else float('nan'):9.3f} {mine:9.3f} {ratio if ratio else float('nan'):7.2f} "
              f"{per:9.1f}  {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
