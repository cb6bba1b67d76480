#!/usr/bin/python3
"""Converts every drawing of a folder with two builds of zapdf, renders both
PDFs with pdftoppm and compares them page by page.

  scripts/compare-pages.py OLD_ZAPDF NEW_ZAPDF DRAWINGS_DIR WORK_DIR [--dpi=50] [-j4] [--ext=dwg,dxf]

--ext names the drawing kinds taken (file name endings, any case); DWG and
DXF by default, e.g. --ext=dgn for the DGN drawings. A zapdf finds its
fonts folder and voruvo.dat beside itself: a copy kept elsewhere needs them.

A pixel differs when its gray values differ by more than 16 after both
pages are widened by one pixel (a 3x3 maximum and minimum window), so a line
moved by a pixel does not count. Prints one line per differing page, worst
first, and a summary; the renders stay in WORK_DIR for a look.
"""
import concurrent.futures
import json
import os
import subprocess
import sys

import numpy as np

TIMEOUT = 300


def convert(zapdf, drawing, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    pdf = os.path.join(out_dir, "out.pdf")
    job = {
        "Input-options": {
            "Input-file": drawing,
            "Output-file": pdf,
            "Output-json": os.path.join(out_dir, "report.json"),
            "Temp-path": os.path.join(out_dir, "tmp"),
        },
        "User-options": {"ZoomToExtents": True, "IncludeModel": True},
    }
    job_path = os.path.join(out_dir, "job.json")
    with open(job_path, "w") as f:
        json.dump(job, f)
    try:
        subprocess.run([zapdf, job_path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=TIMEOUT, check=False)
    except subprocess.TimeoutExpired:
        return "timeout"
    return pdf if os.path.exists(pdf) else "no pdf"


def render(pdf, dpi):
    prefix = pdf[:-4]
    subprocess.run(["pdftoppm", "-gray", "-r", str(dpi), pdf, prefix], check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=TIMEOUT)
    d = os.path.dirname(pdf)
    return sorted(os.path.join(d, n) for n in os.listdir(d) if n.startswith("out-") and n.endswith(".pgm"))


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    w, h = int(fields[1]), int(fields[2])
    return np.frombuffer(data, dtype=np.uint8, count=w * h, offset=pos + 1).reshape(h, w).astype(np.int16)


def window(img, op):
    p = np.pad(img, 1, mode="edge")
    h, w = img.shape
    out = p[1:h + 1, 1:w + 1].copy()
    for dy in range(3):
        for dx in range(3):
            out = op(out, p[dy:dy + h, dx:dx + w])
    return out


def differing(a, b, tol=16):
    """Pixels of a not matched by b within the one-pixel window, and back."""
    ab = (a > window(b, np.maximum) + tol) | (a < window(b, np.minimum) - tol)
    ba = (b > window(a, np.maximum) + tol) | (b < window(a, np.minimum) - tol)
    return int(np.count_nonzero(ab | ba))


def compare(old, new, drawing, work, dpi):
    name = os.path.relpath(drawing)
    base = os.path.join(work, name.replace("/", "_"))
    pdfs = [convert(z, os.path.abspath(drawing), os.path.join(base, tag)) for z, tag in ((old, "old"), (new, "new"))]
    if not all(p.endswith(".pdf") for p in pdfs):
        return [(name, 0, "conversion: old %s, new %s" % tuple(os.path.basename(p) for p in pdfs), -1)]
    pages = [render(p, dpi) for p in pdfs]
    if len(pages[0]) != len(pages[1]):
        return [(name, 0, "page count %d vs %d" % (len(pages[0]), len(pages[1])), -1)]
    out = []
    for i, (pa, pb) in enumerate(zip(*pages), 1):
        a, b = read_pgm(pa), read_pgm(pb)
        if a.shape != b.shape:
            out.append((name, i, "size %s vs %s" % (a.shape, b.shape), -1))
            continue
        n = differing(a, b)
        out.append((name, i, "%d px (%.3f%%)" % (n, 100.0 * n / a.size), n))
    return out


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("-")]
    opts = dict(a.lstrip("-").split("=", 1) if "=" in a else (a.lstrip("-"), "") for a in sys.argv[1:] if a.startswith("-"))
    if len(args) != 4:
        sys.exit(__doc__)
    old, new, root, work = (os.path.abspath(a) for a in args)
    dpi = int(opts.get("dpi", 50))
    jobs = int(next((k[1:] for k in opts if k.startswith("j") and k[1:].isdigit()), 4))
    kinds = tuple("." + e.strip().lower() for e in opts.get("ext", "dwg,dxf").split(",") if e.strip())
    drawings = sorted(os.path.join(d, f) for d, _, fs in os.walk(root) for f in fs if f.lower().endswith(kinds))
    os.chdir(root)
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = [r for rs in pool.map(lambda d: compare(old, new, d, work, dpi), drawings) for r in rs]
    differ = sorted((r for r in results if r[3] != 0), key=lambda r: -r[3] if r[3] >= 0 else -1e18)
    for name, page, what, _ in differ:
        print("%s page %d: %s" % (name, page, what))
    print("%d drawings, %d pages, %d pages differ" % (len(drawings), len(results), len(differ)))


if __name__ == "__main__":
    main()
