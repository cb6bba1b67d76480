// Repeats a tiling pattern's recorded cell over a filled area: through the
// import device once per cell when cells are large, as one tiled picture of
// the clip box when they are small.
#include "ZaPdfDeviceTiling.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "ZaPdfForwardingDevice.h"
#include "pdfunderlay/library/ZaPdfDevice.h"

namespace za_pdf_tiling {

/// Cells replayed as content in one fill at most, and pixel writes of one
/// tiled picture at most: a pattern whose steps are tiny against its area
/// would otherwise run for ever.
constexpr double kMaxContentCells = 65536;
constexpr double kMaxPixelWork = double(1 << 30);

/// Columns and rows of the cells that meet the clip box, both inclusive.
struct CellRange {
  std::int64_t col0 = 0, col1 = -1, row0 = 0, row1 = -1;
  double count() const { return double(col1 - col0 + 1) * double(row1 - row0 + 1); }
  bool isEmpty() const { return col1 < col0 || row1 < row0; }
};

bool fitsInt(double v) { return std::isfinite(v) && v >= double(INT_MIN) && v <= double(INT_MAX); }

/// The cells whose box meets the clip box, found in pattern space.
CellRange cellRange(const ZaPdfTileFill& f, fz_rect clip) {
  CellRange r;
  const fz_rect p = fz_transform_rect(clip, fz_invert_matrix(f.ptm));
  const double c0 = std::ceil((double(p.x0) - f.view.x1) / f.xstep), c1 = std::floor((double(p.x1) - f.view.x0) / f.xstep);
  const double r0 = std::ceil((double(p.y0) - f.view.y1) / f.ystep), r1 = std::floor((double(p.y1) - f.view.y0) / f.ystep);
  if (!fitsInt(c0) || !fitsInt(c1) || !fitsInt(r0) || !fitsInt(r1)) return r;
  r.col0 = std::int64_t(c0), r.col1 = std::int64_t(c1), r.row0 = std::int64_t(r0), r.row1 = std::int64_t(r1);
  return r;
}

/// The shift on the device from the pattern's first cell to cell (col, row).
fz_point cellShift(const ZaPdfTileFill& f, std::int64_t col, std::int64_t row) {
  return fz_transform_vector(fz_make_point(float(double(col) * f.xstep), float(double(row) * f.ystep)), f.ptm);
}

void drawCellsAsContent(fz_context* ctx, fz_device* dev, const ZaPdfTileFill& f, const CellRange& r) {
  for (std::int64_t col = r.col0; col <= r.col1; ++col)
    for (std::int64_t row = r.row0; row <= r.row1; ++row) {
      const fz_point s = cellShift(f, col, row);
      zaPdfTry(ctx, [&] { fz_run_display_list(ctx, f.cell, dev, fz_translate(s.x, s.y), fz_infinite_rect, nullptr); });
    }
}

/// A picture with premultiplied BGRA pixels, rows top-down.
struct Pixels {
  int w = 0, h = 0;
  std::vector<std::uint8_t> bgra;
  std::uint8_t* at(int x, int y) { return &bgra[(std::size_t(y) * w + x) * 4]; }
};

/// The cell's content drawn onto w x h pixels, its device box filling them.
bool renderCell(fz_context* ctx, const ZaPdfTileFill& f, fz_rect box, int w, int h, Pixels& out) {
  const double bw = double(box.x1) - box.x0, bh = double(box.y1) - box.y0;
  const fz_matrix m = fz_concat(fz_translate(-box.x0, -box.y0),
                                fz_scale(bw > 0 ? float(w / bw) : 1.f, bh > 0 ? float(h / bh) : 1.f));
  fz_pixmap* pix = nullptr;
  fz_device* draw = nullptr;
  bool ok = zaPdfTry(ctx, [&] {
    pix = fz_new_pixmap(ctx, fz_device_bgr(ctx), w, h, nullptr, 1);
    fz_clear_pixmap(ctx, pix);
    draw = zaPdfNewDrawDevice(ctx, pix);
    fz_run_display_list(ctx, f.cell, draw, m, fz_infinite_rect, nullptr);
    fz_close_device(ctx, draw);
  });
  if (ok) {
    out.w = w, out.h = h;
    out.bgra.resize(std::size_t(w) * h * 4);
    const unsigned char* s = fz_pixmap_samples(ctx, pix);
    const std::size_t stride = std::size_t(fz_pixmap_stride(ctx, pix));
    for (int y = 0; y < h; ++y) std::copy(s + y * stride, s + y * stride + std::size_t(w) * 4, out.at(0, y));
  }
  fz_drop_device(ctx, draw);
  fz_drop_pixmap(ctx, pix);
  return ok;
}

/// A small picture stretched to w x h by averaging the pixels each target
/// pixel covers.
Pixels stretched(Pixels& from, int w, int h) {
  Pixels out{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int sx0 = x * from.w / w, sx1 = std::max(sx0 + 1, (x + 1) * from.w / w);
      const int sy0 = y * from.h / h, sy1 = std::max(sy0 + 1, (y + 1) * from.h / h);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx)
          for (int c = 0; c < 4; ++c) sum[c] += from.at(sx, sy)[c];
      const unsigned n = unsigned((sx1 - sx0) * (sy1 - sy0));
      for (int c = 0; c < 4; ++c) out.at(x, y)[c] = std::uint8_t(sum[c] / n);
    }
  return out;
}

/// Source-over of premultiplied pixels, the cell's top-left at (x, y); a
/// one-pixel cell replaces the pixel it covers.
void composite(Pixels& dst, Pixels& cell, std::int64_t x, std::int64_t y) {
  const std::int64_t xa = std::max<std::int64_t>(x, 0), xb = std::min<std::int64_t>(x + cell.w, dst.w);
  const std::int64_t ya = std::max<std::int64_t>(y, 0), yb = std::min<std::int64_t>(y + cell.h, dst.h);
  for (std::int64_t py = ya; py < yb; ++py)
    for (std::int64_t px = xa; px < xb; ++px) {
      const std::uint8_t* s = cell.at(int(px - x), int(py - y));
      std::uint8_t* d = dst.at(int(px), int(py));
      const unsigned keep = cell.w * cell.h == 1 ? 0 : 255u - s[3];
      for (int c = 0; c < 4; ++c) d[c] = std::uint8_t(s[c] + (d[c] * keep + 127) / 255);
    }
}

/// True when the cell box is the step rectangle at the origin and the
/// pattern is only scaled or turned by a quarter: cells then meet on whole
/// pixels.
bool alignedCells(const ZaPdfTileFill& f) {
  const bool box = f.view.x0 == 0 && f.view.y0 == 0 && f.view.x1 == f.xstep && f.view.y1 == f.ystep;
  return box && ((f.ptm.b == 0 && f.ptm.c == 0) || (f.ptm.a == 0 && f.ptm.d == 0));
}

/// First and last cell along one axis of pixels, from the clip's two edges,
/// the pattern's rounded origin and the cell size.
std::pair<std::int64_t, std::int64_t> alignedSpan(std::int64_t lo, std::int64_t hi, std::int64_t origin, int size) {
  std::int64_t first = (lo - origin) / size, last = (hi - origin) / size;
  if (lo < origin) --first;
  if (hi <= origin) --last;
  return {first, last};
}

void tileAligned(const ZaPdfTileFill& f, fz_irect clip, Pixels& cell, Pixels& out) {
  const std::int64_t x0 = std::llround(f.ptm.e), y0 = std::llround(f.ptm.f);
  const auto [c0, c1] = alignedSpan(clip.x0, clip.x1, x0, cell.w);
  const auto [r0, r1] = alignedSpan(clip.y0, clip.y1, y0, cell.h);
  for (std::int64_t col = c0; col <= c1; ++col)
    for (std::int64_t row = r0; row <= r1; ++row)
      composite(out, cell, x0 + col * cell.w - clip.x0, y0 + row * cell.h - clip.y0);
}

void tileFree(const ZaPdfTileFill& f, const CellRange& r, fz_rect box, fz_irect clip, Pixels& cell, Pixels& out) {
  const double dx = double(box.x0) - f.ptm.e, dy = double(box.y0) - f.ptm.f;
  for (std::int64_t col = r.col0; col <= r.col1; ++col)
    for (std::int64_t row = r.row0; row <= r.row1; ++row) {
      const fz_point s = cellShift(f, col, row);
      const double x = std::round(double(f.ptm.e) + s.x + dx), y = std::round(double(f.ptm.f) + s.y + dy);
      if (!fitsInt(x) || !fitsInt(y)) continue;
      composite(out, cell, std::int64_t(x) - clip.x0, std::int64_t(y) - clip.y0);
    }
}

/// The cell drawn at its pixel size; cells of fewer than 16 pixels are
/// drawn at 8 x 8 and averaged down.
bool cellPixels(fz_context* ctx, const ZaPdfTileFill& f, fz_rect box, int w, int h, Pixels& cell) {
  if (std::int64_t(w) * h > 15) return renderCell(ctx, f, box, w, h, cell);
  Pixels big;
  if (!renderCell(ctx, f, box, 8, 8, big)) return false;
  cell = stretched(big, w, h);
  return true;
}

void drawCellsAsPixels(fz_context* ctx, const ZaPdfTileFill& f, const CellRange& r, fz_rect box, fz_irect clip,
                       int w, int h, const ZaPdfTileImage& image) {
  Pixels cell;
  if (!cellPixels(ctx, f, box, w, h, cell)) return;
  Pixels out{clip.x1 - clip.x0, clip.y1 - clip.y0, {}};
  out.bgra.assign(std::size_t(out.w) * out.h * 4, 0);
  if (alignedCells(f))
    tileAligned(f, clip, cell, out);
  else
    tileFree(f, r, box, clip, cell, out);
  std::vector<std::uint8_t> straight;
  zaPdfStraightBgra(out.bgra.data(), std::size_t(out.w) * 4, 4, out.w, out.h, straight);
  image(clip, straight);
}

}  // namespace za_pdf_tiling

void zaPdfFillTiles(fz_context* ctx, fz_device* dev, const ZaPdfTileFill& f, fz_rect clip, bool wantPixels,
                    const ZaPdfTileImage& image) {
  using namespace za_pdf_tiling;
  if (!f.cell || !(f.xstep > 0) || !(f.ystep > 0) || fz_is_empty_rect(clip) || fz_is_infinite_rect(clip)) return;
  const fz_rect box = fz_transform_rect(f.view, f.ptm);
  const double cw = std::ceil(double(box.x1) - box.x0), ch = std::ceil(double(box.y1) - box.y0);
  if (!fitsInt(cw) || !fitsInt(ch)) return;
  const int w = std::max(1, int(cw)), h = std::max(1, int(ch));
  const fz_irect ic = fz_round_rect(clip);
  const std::int64_t clipW = std::int64_t(ic.x1) - ic.x0, clipH = std::int64_t(ic.y1) - ic.y0;
  const CellRange r = cellRange(f, clip);
  if (r.isEmpty() || clipW <= 0 || clipH <= 0) return;
  if (w > clipW || h > clipH || std::int64_t(w) * h > clipW * clipH) {
    if (r.count() <= kMaxContentCells) drawCellsAsContent(ctx, dev, f, r);
    return;
  }
  if (clipW * clipH > kZaPdfMaxImportImagePixels || r.count() * double(w) * h > kMaxPixelWork) return;
  if (!wantPixels) {
    std::vector<std::uint8_t> none;
    image(ic, none);
    return;
  }
  drawCellsAsPixels(ctx, f, r, box, ic, w, h, image);
}
