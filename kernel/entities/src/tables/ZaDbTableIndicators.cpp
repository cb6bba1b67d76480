// The editing indicators of a highlighted table: the band beside the rows
// with their numbers and the band beside the first row with the column
// letters. Their sizes come from the text of the table's lowest row and
// are kept until an edit of the table clears them.
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/objects/ZaDbTableStyle.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/GiTextStyle.h"
#include "text/ZaDbTextMeasure.h"

namespace zadb_tindicators {
// Stored sizes at or below this magnitude count as not yet computed.
constexpr double kZero = 1e-10;
constexpr std::int32_t kTopMargin = 1;
constexpr std::int32_t kLeftMargin = 2;

/// The first row of the least height.
int lowestRow(const ZaDbTableContent* c) {
  // Stays -1 for a table without rows, which the caller tests. The strict comparison keeps the
  // earlier of two equal rows: heights 8, 5, 5 give row 1.
  int best = -1;
  for (int r = 0; r < c->numRows(); ++r)
    if (best < 0 || c->rowHeight(r) < c->rowHeight(best)) best = r;
  return best;
}
}  // namespace zadb_tindicators

// Works as a lazy cache: both stored sizes must be non-zero for the first return, so zeroing
// either one is enough to have them computed again. The other early exits leave the stored values
// as they were.
void ZaDbTableImpl::updateBaseIndicatorSize(const ZaDbTable* table) {
  using namespace zadb_tindicators;
  if (std::fabs(indicatorRowWidth) > kZero && std::fabs(indicatorColumnHeight) > kZero) return;
  ZaDbDatabase* db = table->database();
  if (!db || !content) return;
  ZaDbObjectId textStyle = db->getTextStyleStandardId();
  // The table style's title row supplies the text style for the measurement in place of the
  // database's standard one. If that style can't be opened, no size is written.
  if (!content->tableStyleId().isNull()) {
    ZaSmartPtr<ZaDbObject> opened;
    if (content->tableStyleId().openObject(opened, ZaDb::kForRead) != eOk) return;
    const ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(opened.get());
    if (!style) return;
    textStyle = style->textStyle(ZaDbTableStyle::kTitleRow);
  }
  // The largest text height among the cells of that row; it stays 0 when the table has no rows or
  // no columns.
  double t = 0.0;
  if (const int row = lowestRow(content.get()); row >= 0)
    for (int c = 0; c < content->numColumns(); ++c) t = std::max(t, content->textHeight(row, c));
  // The margin counts on both sides of the text: a height of 4 with a margin of 1 gives a band of
  // 6.
  indicatorColumnHeight = t + 2 * content->margin(-1, -1, kTopMargin);
  ZaSmartPtr<ZaDbMText> text(new ZaDbMText, kZaRxObjAttach);
  // Defaults go in first, so that the style and height set afterwards hold when the width is
  // measured.
  text->setDatabaseDefaults(db, true);
  if (!textStyle.isNull()) text->setTextStyle(textStyle);
  text->setTextHeight(t);
  // Three digits serve as the sample, so the band's width doesn't depend on the number of rows.
  text->setContents(L"888");
  indicatorRowWidth = text->actualWidth() + 2 * content->margin(-1, -1, kLeftMargin);
  indicatorTextHeight = t;
}

// Const for the caller, yet it may fill the size cache in the implementation object. If the update
// exits early, the values handed back are what the cache held.
void ZaDbTable::getIndicatorSize(double& rowWidth, double& columnHeight) const {
  assertReadEnabled();
  ZaDbTableImpl* t = tableImpl();
  t->updateBaseIndicatorSize(this);
  rowWidth = t->indicatorRowWidth;
  columnHeight = t->indicatorColumnHeight;
}

// ---- drawing, all in the table's plane frame mapped by the table's matrix ----

namespace zadb_tindicators {
constexpr std::int32_t kBottomToTop = 1;
constexpr std::int32_t kEnableBreaking = 1;
// Face list for a ring: an outer loop of vertices 0 to 3, then a negative count that makes
// vertices 4 to 7 a hole in it. getRangeIndicatorPoints delivers its points in this order.
constexpr std::int32_t kFrameFaces[10] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};

/// What one highlight draw needs; the colours hold no state between draws.
struct Indicators {
  // The draw may be null when just the geometry is wanted, as in getRangeIndicatorPoints; color
  // and the drawing helpers must not be called then.
  Indicators(const ZaDbTable* table, ZaGiWorldDraw* wd)
      : table(table), t(ZaDbTableImpl::getImpl(table)), wd(wd), db(table->database()), flow(table->flowDirection()) {}
  const ZaDbTable* table;
  ZaDbTableImpl* t;
  ZaGiWorldDraw* wd;
  ZaGiTextStyle style;
  ZaDbDatabase* db;
  std::int32_t flow;
  bool selectOn = true;
  // Direction from one row to the next. Row 0 starts at the origin, so the column band lies on the
  // opposite side, towards -v.
  ZaGeVector3d v() const { return flow == kBottomToTop ? ZaGeVector3d::kYAxis : -ZaGeVector3d::kYAxis; }
  void color(const ZaCmEntityColor& c) const { wd->subEntityTraits().setTrueColor(c); }
};

// Changes the points in place, so an array has to be refilled in the plane frame before it is
// mapped again.
void mapAll(const ZaGeMatrix3d& m, ZaGePoint3d* p, unsigned n) {
  for (unsigned i = 0; i < n; ++i) p[i].transformBy(m);
}

void polygon(const Indicators& d, const ZaGeMatrix3d& m, ZaGePoint3d* p, unsigned n) {
  mapAll(m, p, n);
  d.wd->geometry().polygon(std::int32_t(n), p);
}

void polyline(const Indicators& d, const ZaGeMatrix3d& m, ZaGePoint3d* p, unsigned n) {
  mapAll(m, p, n);
  d.wd->geometry().polyline(std::int32_t(n), p, nullptr, -1);
}

// Sums first to last inclusive, clipped to the grid. A last below first gives 0, which covers the
// rows before row 0: rows(c, 0, -1) is 0.
double rows(const ZaDbTableContent* c, int first, int last) {
  double sum = 0.0;
  for (int r = std::max(first, 0); r <= last && r < c->numRows(); ++r) sum += c->rowHeight(r);
  return sum;
}

double columns(const ZaDbTableContent* c, int first, int last) {
  double sum = 0.0;
  for (int j = std::max(first, 0); j <= last && j < c->numColumns(); ++j) sum += c->columnWidth(j);
  return sum;
}

// The selection is stored as top, bottom, left, right, which is not the field order of
// ZaCellRange, so the fields are assigned by name.
ZaCellRange subSelectionRange(const ZaDbTableImpl* t) {
  ZaCellRange r;
  r.topRow = t->subSelection[0];
  r.bottomRow = t->subSelection[1];
  r.leftColumn = t->subSelection[2];
  r.rightColumn = t->subSelection[3];
  return r;
}

ZaGeMatrix3d subTableMatrix(const ZaDbTableImpl* t, int k, const ZaGeMatrix3d& m) {
  const ZaArray<ZaBreakRowRange>& ranges = t->breakData.rowRanges;
  if (k <= 0 || unsigned(k) >= ranges.length()) return m;
  // Multiplied from the left, the offset acts after m: it is a shift in the mapped space, not in
  // the plane frame.
  return ZaGeMatrix3d::translation(ranges[unsigned(k)].offset) * m;
}
// The row band also covers the corner square beside the column band. With height 20, width 30,
// bands 5 and 3 and rows running down, it is (0, 3), (-5, 3), (-5, -20), (0, -20), and the column
// band is (0, 0), (0, 3), (30, 3), (30, 0).
void getIndicatorPoints(double tableHeight, double tableWidth, double rowWidth, double columnHeight,
                        std::int32_t flow, bool rowBand, ZaGePoint3d points[4]) {
  const ZaGeVector3d v = flow == zadb_tindicators::kBottomToTop ? ZaGeVector3d::kYAxis : -ZaGeVector3d::kYAxis;
  const ZaGeVector3d x(rowBand ? rowWidth : tableWidth, 0, 0);
  if (rowBand) {
    points[0] = ZaGePoint3d::kOrigin - columnHeight * v;
    points[1] = points[0] - x;
    points[2] = points[1] + (tableHeight + columnHeight) * v;
    points[3] = points[2] + x;
  } else {
    points[0] = ZaGePoint3d::kOrigin;
    points[1] = points[0] - columnHeight * v;
    points[2] = points[1] + x;
    points[3] = ZaGePoint3d::kOrigin + x;
  }
}

// Kind 0 is the top-left corner: an L around c, 2s thick, reaching 4s to the right and 4s down.
// Kinds 1, 2 and 3 turn it by -90, 180 and 90 degrees for the top-right, bottom-right and
// bottom-left corners.
void drawCorner(ZaGiWorldDraw* wd, const ZaGePoint3d& c, std::int32_t kind, double s, const ZaGeMatrix3d& m) {
  ZaGePoint3d p[6] = {{c.x - s, c.y + s, c.z},     {c.x + 4 * s, c.y + s, c.z}, {c.x + 4 * s, c.y - s, c.z},
                      {c.x + s, c.y - s, c.z},     {c.x + s, c.y - 4 * s, c.z}, {c.x - s, c.y - 4 * s, c.z}};
  constexpr double kHalfPi = 1.5707963267948966;
  const double turn = kind == 1 ? -kHalfPi : kind == 2 ? 2 * kHalfPi : kind == 3 ? kHalfPi : 0.0;
  for (ZaGePoint3d& q : p) {
    // The turn must precede the mapping, since c is given in the plane frame.
    if (turn != 0.0) q.rotateBy(turn, ZaGeVector3d::kZAxis, c);
    q.transformBy(m);
  }
  const std::int32_t faces[7] = {6, 0, 1, 2, 3, 4, 5};
  wd->geometry().shell(6, p, 7, faces);
}

// Marks the selected rows in the row band and the selected columns in the column band. Rows are
// measured from startRow after yOffset: with rows 10 high, startRow 5, topRow 7 and offset 4, the
// mark begins 24 from the origin.
void drawSelectIndicator(const Indicators& d, const ZaCellRange& r, double yOffset, int startRow,
                         const ZaGeMatrix3d& m) {
  const ZaSmartPtr<ZaDbTableContent> c = d.table->content();
  const ZaGeVector3d v = d.table->flowDirection() == kBottomToTop ? ZaGeVector3d::kYAxis : -ZaGeVector3d::kYAxis;
  const double yTop = yOffset + rows(c.get(), startRow, r.topRow - 1);
  const double hR = rows(c.get(), r.topRow, r.bottomRow);
  const double xLeft = columns(c.get(), 0, r.leftColumn - 1), wR = columns(c.get(), r.leftColumn, r.rightColumn);
  const ZaGeVector3d rowW(d.t->indicatorRowWidth, 0, 0), wide(wR, 0, 0);
  ZaGePoint3d p[4];
  p[0] = ZaGePoint3d::kOrigin + yTop * v;
  p[1] = p[0] - rowW;
  p[2] = p[1] + hR * v;
  p[3] = p[2] + rowW;
  polygon(d, m, p, 4);
  p[0] = ZaGePoint3d(xLeft, 0, 0);
  p[1] = p[0] - d.t->indicatorColumnHeight * v;
  p[2] = p[1] + wide;
  p[3] = p[2] + d.t->indicatorColumnHeight * v;
  polygon(d, m, p, 4);
}

/// "A" to "Z", then two letters: 26 "AA", 51 "AZ", 52 "BA".
ZaString columnLabel(int column) {
  std::wstring s;
  // The quotient is 1 for the first two-letter column, hence 64, one below 'A': 26 / 26 + 64 is
  // 65.
  if (column >= 26) s += wchar_t(column / 26 + 64);
  s += wchar_t(L'A' + column % 26);
  return ZaString(s.c_str());
}

void label(const Indicators& d, const ZaGeMatrix3d& m, const ZaGePoint3d& at, const ZaString& text) {
  d.wd->geometry().text(ZaGePoint3d(at).transformBy(m), d.table->normal(), d.t->direction, text.c_str(),
                        text.getLength(), false, &d.style);
}

// Measures with d.style, so its text size must be set before labels are drawn.
double labelWidth(const Indicators& d, const ZaString& text) {
  ZaStaticRxObject<ZaDbTextMeasure::Context> ctx(d.db);
  ZaGePoint3d lo, hi;
  ctx.textExtentsBox(d.style, text.c_str(), text.getLength(), 0, lo, hi);
  return hi.x;
}

void drawHorizontalTextLabels(const Indicators& d, const ZaGeMatrix3d& m) {
  const ZaSmartPtr<ZaDbTableContent> c = d.table->content();
  const double th = d.style.textSize(), ch = d.t->indicatorColumnHeight;
  // Centres the text in the band. For a band of 6 and text of 4 the baseline is 1 when the band
  // lies above the table and -5 when it lies below.
  const double baseline = d.flow == kBottomToTop ? -(th + ch) / 2 : (ch - th) / 2;
  double x0 = 0.0;
  for (int j = 0; j < c->numColumns(); ++j) {
    const double w = c->columnWidth(j);
    const ZaString text = columnLabel(j);
    label(d, m, ZaGePoint3d(x0 + w / 2 - labelWidth(d, text) / 2, baseline, 0), text);
    // Left edge of the column; the right edge of the last one belongs to the band's outline.
    ZaGePoint3d edge[2] = {ZaGePoint3d(x0, 0, 0), ZaGePoint3d(x0, 0, 0) - ch * d.v()};
    polyline(d, m, edge, 2);
    x0 += w;
  }
}

// Numbers the rows a sub-table shows: top label rows, its own rows, bottom label rows. With 20
// rows, one label row at each end and a middle range 6 to 11, the labels are 1, 7 to 12 and 20.
// For an unbroken table the first and third runs are empty.
void drawVerticalTextLabels(const Indicators& d, int k, const ZaGeMatrix3d& m) {
  const ZaSmartPtr<ZaDbTableContent> c = d.table->content();
  const int nRows = c->numRows();
  int first = 0, last = nRows - 1, tail = nRows, top = 0, bottom = 0;
  const ZaArray<ZaBreakRowRange>& ranges = d.t->breakData.rowRanges;
  if ((d.t->breakData.breakOption & kEnableBreaking) && ranges.length() > 1 && k >= 0 &&
      unsigned(k) < ranges.length()) {
    ZaDbTableImpl::getTopBottomLabels(d.table, top, bottom);
    first = k == 0 ? top : ranges[unsigned(k)].startRow;
    last = ranges[unsigned(k)].endRow;
    if (unsigned(k) + 1 != ranges.length()) tail = nRows - bottom;
  }
  const double th = d.style.textSize(), rw = d.t->indicatorRowWidth;
  ZaGePoint3d a = ZaGePoint3d::kOrigin, b(-rw, 0, 0);
  // The points a and b are shared by the three runs and advance with each row, so the runs must
  // stay in display order.
  auto run = [&](int from, int to) {
    for (int r = std::max(from, 0); r <= to && r < nRows; ++r) {
      const double h = c->rowHeight(r);
      const ZaString text(std::to_wstring(r + 1).c_str());
      const double x = -(labelWidth(d, text) + rw) / 2;
      // For a row of 10 starting at 0 and text of 4, the baseline is 3 with rows running up and -7
      // with rows running down.
      const double y = d.flow == kBottomToTop ? a.y + (h - th) / 2 : a.y - (h + th) / 2;
      label(d, m, ZaGePoint3d(x, y, 0), text);
      ZaGePoint3d edge[2] = {a, b};
      polyline(d, m, edge, 2);
      a += h * d.v();
      b += h * d.v();
    }
  };
  run(0, top - 1);
  run(first, last);
  run(tail, nRows - 1);
}

void drawBands(const Indicators& d, double height, std::int32_t flow, const ZaGeMatrix3d& m) {
  for (const bool rowBand : {true, false}) {
    ZaGePoint3d p[4];
    getIndicatorPoints(height, d.table->width(), d.t->indicatorRowWidth, d.t->indicatorColumnHeight, flow, rowBand,
                       p);
    // Mapped once for both fill and outline; the polygon and polyline helpers would map the points
    // a second time.
    mapAll(m, p, 4);
    d.color(d.t->indicatorFillColor);
    d.wd->geometry().polygon(4, p);
    d.color(d.table->entityColor());
    // Four points give three sides; the open one faces the cells.
    d.wd->geometry().polyline(4, p, nullptr, -1);
  }
}

// Layers an unbroken table: bands, then the selection mark, then the labels, which would be hidden
// if a fill came after them.
void drawCellIndicator(const Indicators& d, const ZaGeMatrix3d& m) {
  drawBands(d, d.table->height(), d.flow, m);
  if (d.t->hasSubSelection() && d.selectOn) {
    d.color(d.t->selectionColor);
    drawSelectIndicator(d, subSelectionRange(d.t), 0.0, 0, m);
  }
  d.color(d.t->indicatorTextColor);
  drawHorizontalTextLabels(d, m);
  drawVerticalTextLabels(d, 0, m);
}

void drawCellIndicatorBreak(const Indicators& d, int i, const ZaGeMatrix3d& m) {
  const ZaSmartPtr<ZaDbTableContent> c = d.table->content();
  const ZaArray<ZaBreakRowRange>& ranges = d.t->breakData.rowRanges;
  int top = 0, bottom = 0;
  double topH = 0.0, bottomH = 0.0;
  ZaDbTableImpl::getTopBottomLabels(d.table, top, bottom);
  ZaDbTableImpl::heightLabelRows(d.table, topH, bottomH);
  const int start = ranges[unsigned(i)].startRow, end = ranges[unsigned(i)].endRow;
  const bool lastSub = unsigned(i) + 1 == ranges.length();
  // Sub-tables after the first carry the top label rows and those before the last carry the bottom
  // ones. With own rows of 40, topH 5 and bottomH 6, the first is 46, a middle one 51 and the last
  // 45.
  const double h = rows(c.get(), start, end) + (i != 0 ? topH : 0.0) + (lastSub ? 0.0 : bottomH);
  drawBands(d, h, d.table->flowDirection(), m);
  if (d.t->hasSubSelection() && d.selectOn) {
    d.color(d.t->selectionColor);
    const ZaCellRange r = subSelectionRange(d.t);
    const int nRows = c->numRows(), chosen = d.t->subSelectionSubTable;
    bool inTop = false, inBottom = false;
    if (chosen > 0) {
      inTop = top > 0 && r.bottomRow < top;
      inBottom = !inTop && bottom > 0 && r.topRow >= nRows - bottom;
    }
    if (i == chosen && inTop) drawSelectIndicator(d, r, 0.0, 0, m);
    if (i == chosen && inBottom) drawSelectIndicator(d, r, topH, start, m);
    // The whole selection must lie in this sub-table's own rows; one that crosses a break gets no
    // mark here.
    if (!inTop && !inBottom && start <= r.topRow && end >= r.bottomRow)
      drawSelectIndicator(d, r, i != 0 ? topH : 0.0, start, m);
  }
  d.color(d.t->indicatorTextColor);
  drawHorizontalTextLabels(d, m);
  drawVerticalTextLabels(d, i, m);
}

/// The corners of a cell in the plane frame and its sub-table; false
/// outside the grid.
bool cellCorners(const Indicators& d, int row, int column, ZaGePoint3dArray& p, std::int32_t& sub) {
  if (row < 0 || column < 0 || std::uint32_t(row) >= d.table->numRows() ||
      std::uint32_t(column) >= d.table->numColumns())
    return false;
  sub = d.t->getCellExtents(d.table, std::uint32_t(row), std::uint32_t(column), p);
  // Callers index corners 0 to 3 unchecked, so another count is a failure.
  return p.length() == 4;
}
// Returns the sub-table holding the range, or -1 if a corner cell is outside the grid or the two
// lie in different sub-tables. The points are not mapped yet.
std::int32_t getRangeIndicatorPoints(const ZaDbTable* table, const ZaCellRange& r, double s, ZaGePoint3d points[8]) {
  using namespace zadb_tindicators;
  const Indicators d(table, nullptr);
  ZaGePoint3dArray a, b;
  std::int32_t sa = 0, sb = 0;
  if (!cellCorners(d, r.topRow, r.leftColumn, a, sa) || !cellCorners(d, r.bottomRow, r.rightColumn, b, sb) ||
      sa != sb)
    return -1;
  // Both branches deliver top-left, top-right, bottom-right, bottom-left. With rows running up,
  // the range's last row is the upper one and gives the top edge.
  if (d.flow == kBottomToTop) {
    points[0] = ZaGePoint3d(a[0].x, b[0].y, 0);
    points[1] = ZaGePoint3d(b[1].x, b[0].y, 0);
    points[2] = ZaGePoint3d(b[1].x, a[2].y, 0);
    points[3] = a[2];
  } else {
    points[0] = a[0];
    points[1] = ZaGePoint3d(b[1].x, a[0].y, 0);
    points[2] = b[3];
    points[3] = ZaGePoint3d(a[0].x, b[2].y, 0);
  }
  const double moves[8][2] = {{-s, s}, {s, s}, {s, -s}, {-s, -s}, {s, -s}, {-s, -s}, {-s, s}, {s, s}};
  for (unsigned i = 0; i < 8; ++i) {
    // The inner points start from the moved outer ones and step back, so the hole is the range's
    // own outline: corner (0, 0) with s 0.5 gives (-0.5, 0.5) outside and (0, 0) inside.
    if (i >= 4) points[i] = points[i - 4];
    points[i] += ZaGeVector3d(moves[i][0], moves[i][1], 0);
  }
  return sa;
}

void drawCellSelector(const Indicators& d, double s, const ZaGeMatrix3d& m) {
  if (!d.t->hasSubSelection()) return;
  const ZaSmartPtr<ZaDbTableContent> c = d.table->content();
  int top = 0, bottom = 0;
  ZaDbTableImpl::getTopBottomLabels(d.table, top, bottom);
  const ZaCellRange r = subSelectionRange(d.t);
  ZaGePoint3d p[8];
  int j = getRangeIndicatorPoints(d.table, r, s, p);
  // Corners in different sub-tables give no frame.
  if (j < 0) return;
  const int chosen = d.t->subSelectionSubTable;
  if (chosen > 0 && ((top > 0 && r.bottomRow < top) || (bottom > 0 && r.topRow >= c->numRows() - bottom))) j = chosen;
  mapAll(subTableMatrix(d.t, j, m), p, 8);
  d.color(d.t->selectionColor);
  d.wd->geometry().shell(8, p, 10, kFrameFaces);
}

// Draws one piece for each sub-table the range touches. Rows 3 to 12 over sub-tables 0 to 5, 6 to
// 11 and 12 to 20 become 3 to 5, 6 to 11 and 12 alone.
void drawLinkedRange(const Indicators& d, const ZaCellRange& range, double s, const ZaGeMatrix3d& m) {
  ZaGePoint3dArray a, b;
  std::int32_t sa = 0, sb = 0;
  if (!cellCorners(d, range.topRow, range.leftColumn, a, sa) ||
      !cellCorners(d, range.bottomRow, range.rightColumn, b, sb))
    return;
  const ZaArray<ZaBreakRowRange>& ranges = d.t->breakData.rowRanges;
  d.color(d.t->linkCornerColor);
  for (std::int32_t k = sa; k <= sb; ++k) {
    const bool known = k >= 0 && unsigned(k) < ranges.length();
    ZaCellRange r = range;
    std::int32_t ignored = 0;
    if (k != sa && known && cellCorners(d, ranges[unsigned(k)].startRow, range.leftColumn, a, ignored))
      r.topRow = ranges[unsigned(k)].startRow;
    if (k != sb && known && cellCorners(d, ranges[unsigned(k)].endRow, range.rightColumn, b, ignored))
      r.bottomRow = ranges[unsigned(k)].endRow;
    // An earlier pass may have left b at the end of its own sub-table, so the last piece reads the
    // range's true corner again.
    if (k == sb) cellCorners(d, range.bottomRow, range.rightColumn, b, ignored);
    const ZaGeMatrix3d mk = k != 0 ? subTableMatrix(d.t, k, m) : m;
    ZaGePoint3d p[8];
    if (getRangeIndicatorPoints(d.table, r, s, p) >= 0) {
      mapAll(mk, p, 8);
      d.color(d.t->linkFrameColor);
      d.wd->geometry().shell(8, p, 10, kFrameFaces);
    }
    d.color(d.t->linkCornerColor);
    // As s is a sixteenth of the text height, the arms reach one full text height: height 8 gives
    // s 0.5, c 2 and arms of 8.
    const double c = 4 * s;
    const bool up = d.flow == kBottomToTop;
    const ZaGePoint3d corners[4] = {up ? ZaGePoint3d(a[0].x, b[1].y, 0) : a[0],
                                    up ? b[1] : ZaGePoint3d(b[1].x, a[0].y, 0),
                                    up ? ZaGePoint3d(b[1].x, a[2].y, 0) : b[3],
                                    up ? a[2] : ZaGePoint3d(a[0].x, b[2].y, 0)};
    for (std::int32_t kind = 0; kind < 4; ++kind) drawCorner(d.wd, corners[kind], kind, c, mk);
  }
}

void drawLinkIndicator(const Indicators& d, double s, const ZaGeMatrix3d& m) {
  const ZaSmartPtr<ZaDbTableContent> c = d.table->content();
  for (int i = 0; i < c->numRows(); ++i)
    for (int j = 0; j < c->numColumns(); ++j) {
      if (!c->isLinked(i, j) || c->getDataLink(i, j).isNull()) continue;
      const ZaCellRange r = c->getDataLinkRange(i, j);
      // Drawn from its top-left cell alone, so a range reported by several cells appears once.
      if (r.topRow == i && r.leftColumn == j) drawLinkedRange(d, r, s, m);
    }
}

const ZaDbHostAppServices* hostOf(ZaDbDatabase* db) {
  // Null when the services are of another class; drawHighlighting then uses its defaults.
  return dynamic_cast<const ZaDbHostAppServices*>(db->appServices());
}
}  // namespace zadb_tindicators

bool ZaDbTableImpl::drawHighlighting(const ZaDbTable* table, ZaGiWorldDraw* wd) {
  using namespace zadb_tindicators;
  ZaGiSubEntityTraits& traits = wd->subEntityTraits();
  const ZaCmEntityColor saved = traits.trueColor();
  traits.setFillType(kZaGiFillAlways);
  indicatorTextColor = ZaCmEntityColor(6, 6, 6);
  selectionColor = ZaCmEntityColor(255, 213, 141);
  linkCornerColor = ZaCmEntityColor(0, 255, 0);
  linkFrameColor = ZaCmEntityColor(ZaCmEntityColor::kForeground);
  ZaDbDatabase* db = table->database();
  if (!db) return false;
  // Without the host's services the switches are on and the bands grey.
  const ZaDbHostAppServices* host = hostOf(db);
  const bool bands = host ? host->getTableIndicator() : true;
  const bool links = host ? host->getTableLinkIndicator() : true;
  Indicators d(table, wd);
  d.selectOn = host ? host->getTableSelectIndicator() : true;
  indicatorFillColor.setColor(host ? host->getTableIndicatorColor() : 0xC2ADADADu);
  const ZaGeMatrix3d m = tableTranform(table, d.flow);
  // Must run before indicatorTextHeight is read, just as calcBreakData must run before the row
  // ranges are counted.
  updateBaseIndicatorSize(table);
  const double t = indicatorTextHeight;
  calcBreakData(const_cast<ZaDbTable*>(table));
  // With breaking off n is 0 whatever ranges are stored, and the table is drawn as one piece.
  const unsigned n = (breakData.breakOption & kEnableBreaking) ? breakData.rowRanges.length() : 0;
  if (bands) {
    ZaDbTextMeasure::styleFromRecord(db->getTextStyleStandardId(), d.style);
    d.style.setTextSize(t);
    if (n > 1)
      for (unsigned i = 0; i < n; ++i) drawCellIndicatorBreak(d, int(i), subTableMatrix(this, int(i), m));
    else
      drawCellIndicator(d, m);
  }
  const double s = t / 16;
  if (links) drawLinkIndicator(d, s, m);
  // Comes after bands and links so that the selection frame lies on top.
  if (d.selectOn) drawCellSelector(d, s, m);
  traits.setTrueColor(saved);
  return true;
}
