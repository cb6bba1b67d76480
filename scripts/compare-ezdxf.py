#!/usr/bin/python3
"""Puts the converter's page beside the model-space picture that ezdxf draws
(`ezdxf draw`) for every DXF file of a folder, with an ink-overlap score per
file, for people to look at.

A measuring aid only: it is not part of the build or the tests, and nothing
of the converter depends on it. It needs python3-ezdxf, python3-matplotlib,
python3-numpy and poppler-utils (pdftoppm), all from the system's packages.

Usage:
  scripts/compare-ezdxf.py FOLDER [--out DIR] [--converter PATH] [--dpi N]

It writes into DIR (default compare-ezdxf/ under the current folder), for
each file, NAME.side.png (the converter's page on the left, ezdxf's picture
on the right), then scores.tsv (file, score, notes) and index.html, worst
scores first.

The score compares where ink lies, not its colour: each picture's ink (the
pixels that differ from its background, the most common colour) is cropped
to its own bounding box and resampled to one size; the score is the share
of ink of either picture that lies within a few pixels of ink of the other
(1.0: the same drawing; 0.0: nothing in common). Both pictures zoom to
their drawing's extents, so extents that differ (a far-away stray point)
lower the score as much as a missing entity does.
"""

import argparse
import html
import json
import os
import subprocess
import sys
import tempfile

import numpy as np

SIZE = 512  # side of the square the ink masks are compared in
TOLERANCE = 3  # pixels of that square by which ink may stray


def read_image(path):
    """An image file as a float array (rows, columns, channels) in 0..1."""
    import matplotlib.image

    image = matplotlib.image.imread(path)
    if image.dtype != np.float32 and image.dtype != np.float64:
        image = image.astype(np.float64) / 255.0
    if image.ndim == 2:
        image = image[:, :, None]
    return image[:, :, :3]


def ink_mask(image):
    """Pixels that differ clearly from the image's most common colour."""
    flat = (image.reshape(-1, image.shape[2]) * 15).round().astype(np.int64)
    keys = flat[:, 0] * 256 + flat[:, 1 % flat.shape[1]] * 16 + flat[:, 2 % flat.shape[1]]
    background = np.bincount(keys).argmax()
    return (keys != background).reshape(image.shape[:2])


def normalised(mask):
    """The mask cropped to its ink and resampled to SIZE x SIZE (None: no ink)."""
    rows = np.flatnonzero(mask.any(axis=1))
    cols = np.flatnonzero(mask.any(axis=0))
    if rows.size == 0:
        return None
    crop = mask[rows[0] : rows[-1] + 1, cols[0] : cols[-1] + 1]
    r = (np.arange(SIZE) * crop.shape[0] // SIZE).clip(0, crop.shape[0] - 1)
    c = (np.arange(SIZE) * crop.shape[1] // SIZE).clip(0, crop.shape[1] - 1)
    out = np.zeros((SIZE, SIZE), dtype=bool)
    # Every source pixel marks its target, so thin lines survive shrinking.
    src_r, src_c = np.nonzero(crop)
    out[src_r * SIZE // crop.shape[0], src_c * SIZE // crop.shape[1]] = True
    return out | crop[np.ix_(r, c)]


def dilated(mask, n):
    out = mask.copy()
    for _ in range(n):
        grown = out.copy()
        grown[1:, :] |= out[:-1, :]
        grown[:-1, :] |= out[1:, :]
        grown[:, 1:] |= out[:, :-1]
        grown[:, :-1] |= out[:, 1:]
        out = grown
    return out


def score(a, b):
    """Share of the ink of both masks that lies near ink of the other."""
    if a is None and b is None:
        return 1.0
    if a is None or b is None:
        return 0.0
    near = (a & dilated(b, TOLERANCE)).sum() + (b & dilated(a, TOLERANCE)).sum()
    return float(near) / float(a.sum() + b.sum())


def convert(converter, dxf, pdf, work):
    job = {
        "Input-options": {
            "Input-file": os.path.abspath(dxf),
            "Output-file": os.path.abspath(pdf),
            "Output-json": os.path.join(work, "report.json"),
            "Temp-path": work,
        },
        "User-options": {"ZoomToExtents": True},
    }
    job_path = os.path.join(work, "job.json")
    with open(job_path, "w") as f:
        json.dump(job, f)
    run = subprocess.run([converter, job_path], capture_output=True, text=True, timeout=300)
    return run.returncode


def page_png(pdf, stem, dpi):
    subprocess.run(["pdftoppm", "-r", str(dpi), "-png", "-singlefile", "-f", "1", "-l", "1", pdf, stem],
                   check=True, capture_output=True, timeout=300)
    return stem + ".png"


def ezdxf_png(dxf, png, dpi):
    subprocess.run([sys.executable, "-m", "ezdxf", "draw", "-o", png, "--dpi", str(dpi), dxf],
                   check=True, capture_output=True, timeout=600)
    return png


def side_by_side(left, right, path):
    import matplotlib.image

    height = max(left.shape[0], right.shape[0])

    def scaled(image):
        rows = (np.arange(height) * image.shape[0] // height).clip(0, image.shape[0] - 1)
        cols = np.arange(image.shape[1] * height // image.shape[0]) * image.shape[0] // height
        return image[np.ix_(rows, cols.clip(0, image.shape[1] - 1))]

    gap = np.full((height, 8, 3), 0.5)
    matplotlib.image.imsave(path, np.concatenate([scaled(left), gap, scaled(right)], axis=1))


def picture_name(relative):
    """The side-by-side picture of a file: its path within the folder, flat."""
    return os.path.splitext(relative)[0].replace(os.sep, "__") + ".side.png"


def compare(dxf, relative, args, work):
    stem = os.path.join(args.out, picture_name(relative)[: -len(".side.png")])
    notes = []
    pdf = os.path.join(work, "page.pdf")
    code = convert(args.converter, dxf, pdf, work)
    ours = None
    if os.path.exists(pdf):
        ours = read_image(page_png(pdf, os.path.join(work, "page"), args.dpi))
    else:
        notes.append("converter exit %d, no PDF" % code)
    theirs = None
    try:
        theirs = read_image(ezdxf_png(dxf, os.path.join(work, "ezdxf.png"), args.dpi))
    except (subprocess.SubprocessError, OSError) as error:
        notes.append("ezdxf failed: %s" % str(error).splitlines()[0])
    blank = np.ones((64, 64, 3))
    side_by_side(ours if ours is not None else blank, theirs if theirs is not None else blank, stem + ".side.png")
    if ours is None or theirs is None:
        return 0.0, notes
    return score(normalised(ink_mask(ours)), normalised(ink_mask(theirs))), notes


def write_index(out, rows):
    rows.sort(key=lambda r: r[1])
    with open(os.path.join(out, "scores.tsv"), "w") as f:
        for name, value, notes in rows:
            f.write("%s\t%.3f\t%s\n" % (name, value, "; ".join(notes)))
    with open(os.path.join(out, "index.html"), "w") as f:
        f.write("<!DOCTYPE html><meta charset='utf-8'><title>converter beside ezdxf</title>\n")
        f.write("<p>Left: the converter's page. Right: ezdxf draw (model space).</p>\n<table>\n")
        for name, value, notes in rows:
            image = html.escape(picture_name(name))
            f.write("<tr><td>%s<br>%.3f<br>%s</td><td><img src='%s' width='900'></td></tr>\n"
                    % (html.escape(name), value, html.escape("; ".join(notes)), image))
        f.write("</table>\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--out", default="compare-ezdxf")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--converter", default=os.path.join(here, "..", "build", "default", "app", "zapdf"))
    parser.add_argument("--dpi", type=int, default=72)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    files = sorted(os.path.join(root, name) for root, _, names in os.walk(args.folder)
                   for name in names if name.lower().endswith(".dxf"))
    rows = []
    for dxf in files:
        relative = os.path.relpath(dxf, args.folder)
        with tempfile.TemporaryDirectory() as work:
            try:
                value, notes = compare(dxf, relative, args, work)
            except (subprocess.SubprocessError, OSError, ValueError) as error:
                value, notes = 0.0, ["failed: %s" % str(error).splitlines()[0]]
        rows.append((relative, value, notes))
        print("%.3f  %s  %s" % (value, rows[-1][0], "; ".join(notes)), flush=True)
    write_index(args.out, rows)


if __name__ == "__main__":
    main()
