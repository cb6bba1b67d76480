#!/usr/bin/env python3
"""Whole-converter robustness run: mutates real drawings and converts each
mutant with a (sanitizer) build of zapdf under a time and memory bound.

    scripts/robustness.py --converter build/asan/app/zapdf DIR... [--count N]
        [--kinds bitflip,truncate,repeat,zero] [--seed S] [--jobs J]
        [--timeout SECONDS] [--memory-mb MB] [--work-dir DIR] [--keep DIR]

Drawings (.dwg, .dxf, .dgn, .dwf up to --max-bytes) are collected from the
folders DIR. Mutant i of kind k is made from a generator seeded with
"S:k:i", so a run is the same on every machine with the same drawings:
  bitflip   1 to 8 bits flipped anywhere;
  truncate  the file cut at a random length;
  repeat    a run of 1 to 256 bytes repeated 2 to 16 times in place;
  zero      a run of 1 to 4096 bytes set to zero.
Each mutant is converted through a job file of its own. The run fails on a
crash (a signal), a sanitizer report, a hang (past --timeout), a blown
memory bound (the sanitizer's hard RSS limit, or the address-space limit of
an unsanitized build) or an error exit without a message; a normal error
exit with a message is fine. Failing mutants are copied to --keep with the
converter's output. Exit code 0 when clean, 1 on failures, 2 on bad
arguments, 77 when no drawing is found (a skip for CTest).
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import random
import resource
import shutil
import signal
import subprocess
import sys

KINDS = ("bitflip", "truncate", "repeat", "zero")
EXTENSIONS = (".dwg", ".dxf", ".dgn", ".dwf")
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "UndefinedBehaviorSanitizer", "ERROR: ThreadSanitizer", "SUMMARY: AddressSanitizer")
# Exit codes the sanitizers are told to use, so they stand apart from the
# converter's own error codes.
ASAN_EXIT = 86
UBSAN_EXIT = 87


def drawings(folders, max_bytes):
    found = []
    for folder in folders:
        root = pathlib.Path(folder)
        if not root.is_dir():
            continue
        for path in root.rglob("*"):
            if path.suffix.lower() in EXTENSIONS and path.is_file() and 0 < path.stat().st_size <= max_bytes:
                found.append(path)
    return sorted(found)


def mutate(data, kind, rng):
    data = bytearray(data)
    if kind == "bitflip":
        for _ in range(rng.randint(1, 8)):
            data[rng.randrange(len(data))] ^= 1 << rng.randrange(8)
    elif kind == "truncate":
        del data[rng.randrange(len(data)):]
    elif kind == "repeat":
        start = rng.randrange(len(data))
        run = bytes(data[start:start + rng.randint(1, 256)])
        data[start:start] = run * (rng.randint(2, 16) - 1)
    elif kind == "zero":
        start = rng.randrange(len(data))
        end = min(len(data), start + rng.randint(1, 4096))
        data[start:end] = bytes(end - start)
    return bytes(data)


def sanitizer_env(memory_mb):
    env = dict(os.environ)
    # The leak checker of clang 14 misreads the size of the thread-local
    # blocks glibc allocates for a library opened at run time (the optional
    # libraries are) and crashes while scanning them; it does not track them.
    env["ASAN_OPTIONS"] = ":".join([
        "detect_leaks=1", "intercept_tls_get_addr=0", "abort_on_error=0", f"exitcode={ASAN_EXIT}", "allocator_may_return_null=1",
        f"hard_rss_limit_mb={memory_mb}", "detect_stack_use_after_return=0", "symbolize=1"])
    env["UBSAN_OPTIONS"] = f"print_stacktrace=1:halt_on_error=1:exitcode={UBSAN_EXIT}"
    env["LSAN_OPTIONS"] = f"exitcode={ASAN_EXIT}"
    return env


def limits(memory_mb, sanitized):
    def apply():
        os.nice(5)
        # The sanitizers reserve terabytes of address space; they bound the
        # resident size themselves (hard_rss_limit_mb).
        if not sanitized:
            size = memory_mb * 1024 * 1024
            resource.setrlimit(resource.RLIMIT_AS, (size, size))
        resource.setrlimit(resource.RLIMIT_FSIZE, (1 << 30, 1 << 30))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    return apply


def verdict(code, output, timed_out):
    """None when the run is acceptable, else what went wrong."""
    if timed_out:
        return "hang"
    if "rss limit exhausted" in output or "allocation-size-too-big" in output or "out-of-memory" in output:
        return "memory bound"
    for mark in SANITIZER_MARKS:
        if mark in output:
            return "sanitizer report"
    if code < 0:
        return f"signal {-code}"
    if code in (ASAN_EXIT, UBSAN_EXIT):
        return "sanitizer exit"
    if code != 0 and not output.strip():
        return f"exit {code} without a message"
    return None


def convert(args, sanitized, work):
    """Exit code, output and whether it hung; a hung run is killed with
    everything it started."""
    process = subprocess.Popen([args.converter, str(work / "job.json")], cwd=work, env=sanitizer_env(args.memory_mb),
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True,
                               preexec_fn=limits(args.memory_mb, sanitized))
    try:
        raw, _ = process.communicate(timeout=args.timeout)
        return process.returncode, raw, False
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        raw, _ = process.communicate()
        return -signal.SIGKILL, raw, True


def run_mutant(args, files, sanitized, kind, index):
    rng = random.Random(f"{args.seed}:{kind}:{index}")
    source = files[rng.randrange(len(files))]
    mutant = mutate(source.read_bytes(), kind, rng)
    work = pathlib.Path(args.work_dir) / f"{kind}-{index}"
    shutil.rmtree(work, ignore_errors=True)
    (work / "tmp").mkdir(parents=True)
    drawing = work / ("input" + source.suffix.lower())
    drawing.write_bytes(mutant)
    job = {"Input-options": {"Input-file": str(drawing), "Output-file": str(work / "out.pdf"),
                             "Output-json": str(work / "report.json"), "Temp-path": str(work / "tmp")},
           "User-options": {"ZoomToExtents": True, "IncludeModel": True}}
    (work / "job.json").write_text(json.dumps(job))
    code, raw, timed_out = convert(args, sanitized, work)
    output = raw.decode("utf-8", "replace")
    problem = verdict(code, output, timed_out)
    if problem and args.keep:
        keep = pathlib.Path(args.keep)
        keep.mkdir(parents=True, exist_ok=True)
        name = f"{kind}-{index}-{source.stem}{source.suffix.lower()}"
        shutil.copyfile(drawing, keep / name)
        (keep / (name + ".txt")).write_text(f"source: {source}\nproblem: {problem}\nexit: {code}\n\n{output}")
    shutil.rmtree(work, ignore_errors=True)
    return kind, index, source, problem, output


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folders", nargs="+")
    parser.add_argument("--converter", required=True)
    parser.add_argument("--count", type=int, default=100, help="mutants of each kind")
    parser.add_argument("--first", type=int, default=0, help="index of the first mutant")
    parser.add_argument("--kinds", default=",".join(KINDS))
    parser.add_argument("--seed", default="1")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--timeout", type=float, default=120.0)
    parser.add_argument("--memory-mb", type=int, default=2048)
    parser.add_argument("--max-bytes", type=int, default=1 << 20)
    parser.add_argument("--work-dir", default="build/robustness/work")
    parser.add_argument("--keep", default="build/robustness/failures")
    args = parser.parse_args()
    args.converter = os.path.abspath(args.converter)
    kinds = [k for k in args.kinds.split(",") if k]
    if any(k not in KINDS for k in kinds) or not os.access(args.converter, os.X_OK):
        print(f"robustness: bad kinds {args.kinds} or no converter {args.converter}", file=sys.stderr)
        return 2
    files = drawings(args.folders, args.max_bytes)
    if not files:
        print("robustness: no drawings found; skipped")
        return 77
    sanitized = b"__asan_init" in pathlib.Path(args.converter).read_bytes()
    work = [(k, i) for k in kinds for i in range(args.first, args.first + args.count)]
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        runs = [pool.submit(run_mutant, args, files, sanitized, k, i) for k, i in work]
        for run in concurrent.futures.as_completed(runs):
            kind, index, source, problem, output = run.result()
            if problem:
                failures += 1
                tail = "\n    ".join(output.strip().splitlines()[-12:])
                print(f"FAIL {kind} {index} ({source}): {problem}\n    {tail}", flush=True)
    print(f"robustness: {len(work)} mutants of {len(files)} drawings, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
