#!/usr/bin/env python3
"""Converts the largest DXF of the corpus with zapdf five times and prints the
best wall time and the peak memory of the converter process.
Usage: za_app_bench.py PATH/TO/zapdf [CORPUS_DIR]"""
import json, os, resource, subprocess, sys, tempfile, time

def main():
    program = os.path.abspath(sys.argv[1])
    corpus = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "../../../shared/corpus")
    files = [os.path.join(d, f) for d, _, fs in os.walk(corpus) for f in fs if f.lower().endswith(".dxf")]
    if not files:
        print("za_app_bench: no corpus DXF under", corpus)
        return 0
    largest = max(files, key=os.path.getsize)
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(os.path.join(work, "tmp"))
        job = {"Input-options": {"Input-file": os.path.abspath(largest), "Output-file": "out.pdf",
                                 "Output-json": "report.json", "Temp-path": "tmp"}}
        with open(os.path.join(work, "job.json"), "w") as f:
            json.dump(job, f)
        best = None
        for _ in range(5):
            start = time.perf_counter()
            subprocess.run([program, "job.json"], cwd=work, stdout=subprocess.DEVNULL, check=False)
            elapsed = time.perf_counter() - start
            best = elapsed if best is None else min(best, elapsed)
        peak_kb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
        pdf = os.path.join(work, "out.pdf")
        pdf_bytes = os.path.getsize(pdf) if os.path.exists(pdf) else 0
    print(f"{os.path.basename(largest)} ({os.path.getsize(largest)} bytes): best {best * 1000:.1f} ms, "
          f"peak memory {peak_kb / 1024:.1f} MiB, PDF {pdf_bytes} bytes")
    if pdf_bytes == 0:
        print("za_app_bench: the converter wrote no PDF")
        return 1
    return 0

if __name__ == "__main__":
    sys.exit(main())
