// The grid lines of the table block: the properties of each cell edge's
// line, the lines along the top and left of each row's cells, the table's
// right edge and the bottom of a part, pieces joined into one line where
// they continue each other with the same properties, and the ends moved
// to meet the double lines they cross.
#include <algorithm>
#include <cmath>

#include "database/objects/ZaDbTableStyle.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableBlockBuilder.h"
#include "geometry/basics/ZaGeTol.h"

namespace zadb_tgridlines {
// Override bits of a grid line.
constexpr std::int32_t kLineStyleBit = 1, kLineWeightBit = 2, kLinetypeBit = 4, kColorBit = 8, kVisibilityBit = 0x10;
// Two unrelated scales share these small numbers: kDouble is compared with grid line styles,
// kInvisible with what gridVisibility returns. Invisible is therefore 1 here, while ZaTableEdge
// stores the opposite sense in `visible`.
constexpr std::int32_t kDouble = 2, kInvisible = 1;
// What an invisible line is drawn with.
constexpr std::int32_t kInvisibleWeight = 0;
// Passed to setColorIndex, so it is a colour index and not an RGB value.
constexpr std::int16_t kInvisibleColor = 8;
// Along a row toward the last column, and from a row toward the next one.
const ZaGeVector3d kAlong(1, 0, 0), kDown(0, -1, 0);

// Joining relies on this tolerance, because ends reached by summing widths and heights need not be
// bitwise equal to the next start.
bool samePoint(const ZaGePoint3d& a, const ZaGePoint3d& b) { return a.isEqualTo(b, ZaGeContext::gTol); }

// Says nothing about double lines or their spacing. The two lines of a double edge have equal
// properties, so callers have to tell them apart by index or by end point.
bool sameProperty(const ZaTableBlockItem& line, const ZaTableEdge& e) {
  return line.lineWeight == e.lineWeight && line.color == e.color && line.linetypeId == e.linetypeId &&
         line.invisible == !e.visible;
}

// Copies what a drawn line needs. Whether the edge was double is not kept, since by now a double
// edge has been split into two items.
ZaTableBlockItem lineItem(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaTableEdge& e) {
  ZaTableBlockItem line;
  line.start = a;
  line.end = b;
  line.color = e.color;
  line.lineWeight = e.lineWeight;
  line.linetypeId = e.linetypeId;
  line.invisible = !e.visible;
  return line;
}

/// Extends line `index` to b when it has the properties of `e` and ends at
/// a (or at `alt`); else appends a line from a to b and makes `index` its
/// index.
void extendOrAppend(ZaArray<ZaTableBlockItem>& lines, int& index, const ZaGePoint3d& a, const ZaGePoint3d& b,
                    const ZaTableEdge& e, const ZaGePoint3d& alt) {
  // A negative index means that no line has been started yet, so the test has to come before the
  // array access.
  if (index >= 0) {
    ZaTableBlockItem& l = lines[unsigned(index)];
    // Cells 3 and 2 wide with equal properties give one line: the first runs from 0 to 3, the
    // second starts at 3, and the end moves to 5. A start at 3.05 would not match and would leave
    // a gap in the drawing.
    if (sameProperty(l, e) && (samePoint(l.end, a) || samePoint(l.end, alt))) {
      l.end = b;
      return;
    }
  }
  // The earlier line stays in the array as it is. Moving `index` to the new one means that later
  // pieces can continue just this line.
  lines.append(lineItem(a, b, e));
  index = int(lines.length()) - 1;
}

// For lines that have no second point to join at: `a` is passed again as `alt`, so both end tests
// are the same.
void extendOrAppend(ZaArray<ZaTableBlockItem>& lines, int& index, const ZaGePoint3d& a, const ZaGePoint3d& b,
                    const ZaTableEdge& e) {
  extendOrAppend(lines, index, a, b, e, a);
}

/// The neighbour's edge across an outer edge of a cell: the bottom of the
/// cell above a top edge, the right of the cell left of a left edge.
bool neighbourOf(int row, int column, std::int32_t type, int& r, int& c, std::int32_t& t) {
  // The outputs start as the cell itself and then one of them steps back. Row 3, column 2 with
  // type 1 gives (2, 2) and type 4; with type 8 it gives (3, 1) and type 32. Bottom and right
  // edges, and edges on the table's first row or column, return false.
  r = row, c = column;
  if (type == 1 && row > 0) return r = row - 1, t = 4, true;
  if (type == 8 && column > 0) return c = column - 1, t = 32, true;
  return false;
}
}  // namespace zadb_tgridlines

namespace zadb_tgridlines {
std::int32_t overridesOf(const ZaDbTableContent* c, int row, int column, std::int32_t type) {
  return c->getOverride(row, column, ZaDbTableStyle::GridLineType(type));
}

/// An outer edge: its own properties, a by-block lineweight or colour and
/// a missing linetype it does not override taken from the edge across.
void outerProperties(const ZaDbTableContent* c, int row, int column, std::int32_t type, ZaTableEdge& e) {
  // The cell's own values come first and stay in force wherever the edge has no neighbour or the
  // property is overridden. Even an overridden by-block colour or lineweight is kept, because the
  // override bit is tested before the value.
  e.lineWeight = c->gridLineWeight(row, column, type);
  e.color = c->gridColor(row, column, type);
  e.linetypeId = c->gridLinetype(row, column, type);
  int nr = 0, nc = 0;
  std::int32_t nt = 0;
  if (!neighbourOf(row, column, type, nr, nc, nt)) return;
  const std::int32_t f = overridesOf(c, row, column, type);
  if (!(f & kLineWeightBit) && e.lineWeight == ZaDb::kLnWtByBlock) e.lineWeight = c->gridLineWeight(nr, nc, nt);
  if (!(f & kColorBit) && e.color.isByBlock()) e.color = c->gridColor(nr, nc, nt);
  if (!(f & kLinetypeBit) && e.linetypeId.isNull()) e.linetypeId = c->gridLinetype(nr, nc, nt);
}

/// An inside line between the cell and the one above (to the left), the
/// first row's (column's) the cell's own: a property either side
/// overrides comes from the cell's own edge; between cells of one cell
/// style it is hidden when either side hides it. `invisible` as the line
/// type's own visibility gives it.
void insideProperties(const ZaDbTableContent* c, int row, int column, std::int32_t type, ZaTableEdge& e,
                      bool& invisible) {
  // Type 2 lies between rows and type 16 between columns. For row 3, column 2 and type 2, `own` is
  // the top of (3, 2) and `across` the bottom of (2, 2).
  const std::int32_t own = type == 2 ? 1 : 8, across = type == 2 ? 4 : 32;
  const int nr = type == 2 && row > 0 ? row - 1 : row, nc = type == 16 && column > 0 ? column - 1 : column;
  // The bits of both sides are merged, so an override on the neighbour alone is enough to switch a
  // property from the inside line to the cell's own edge.
  const std::int32_t f = overridesOf(c, row, column, own) | overridesOf(c, nr, nc, across);
  // With different cell styles, or without a visibility override on either side, `invisible` keeps
  // the value the caller put in.
  if ((f & kVisibilityBit) && c->cellStyle(nr, nc) == c->cellStyle(row, column))
    invisible = c->gridVisibility(row, column, own) == kInvisible || c->gridVisibility(nr, nc, across) == kInvisible;
  // Each property picks its source by its own bit. An edge that overrides just the colour takes
  // its colour from `own` and still reads lineweight and linetype from the inside line.
  e.lineWeight = c->gridLineWeight(row, column, (f & kLineWeightBit) ? own : type);
  e.color = c->gridColor(row, column, (f & kColorBit) ? own : type);
  e.linetypeId = c->gridLinetype(row, column, (f & kLinetypeBit) ? own : type);
}
}  // namespace zadb_tgridlines

// Gives one edge's final look, which the row, right and bottom builders pass on to the line items.
// Visibility is settled before lineweight and colour, because an invisible edge replaces both.
ZaTableEdge ZaTableBlockBuilder::lineProperties(int row, int column, std::int32_t type) const {
  using namespace zadb_tgridlines;
  ZaTableEdge e;
  // A starting value: insideProperties may replace it, outerProperties does not touch it.
  bool invisible = m_content->gridVisibility(row, column, type) == kInvisible;
  if (type == 2 || type == 16)
    insideProperties(m_content, row, column, type, e, invisible);
  else
    outerProperties(m_content, row, column, type, e);
  e.visible = !invisible;
  // Giving invisible edges one lineweight and one colour lets neighbouring hidden pieces join even
  // if their cells are coloured differently. The linetype is not reset, so it still has to match.
  if (invisible) {
    e.lineWeight = kInvisibleWeight;
    e.color = ZaCmColor();
    e.color.setColorIndex(kInvisibleColor);
  }
  // Read from the type asked for. addTopLine and addLeftLine choose their style by their own tests
  // and do not use this flag.
  e.doubleLine = lineStyle(row, column, type) == kDouble;
  e.spacing = m_content->gridDoubleLineSpacing(row, column, type);
  return e;
}

// Gives the style of the line `join` where it meets `line` at a cell. A style override on the
// joining line wins; otherwise the crossing outer edge of the same cell answers.
std::int32_t ZaTableBlockBuilder::joinStyle(int row, int column, std::int32_t line, std::int32_t join) const {
  if (m_content->getOverride(row, column, ZaDbTableStyle::GridLineType(join)) & zadb_tgridlines::kLineStyleBit)
    return m_content->gridLineStyle(row, column, join);
  if (line == 1 || line == 4) return m_content->gridLineStyle(row, column, join == 8 ? 8 : 32);
  if (line == 8 || line == 32) return m_content->gridLineStyle(row, column, join == 1 ? 1 : 4);
  return 1;
}

// Stops at the first range that contains the cell, bounds included. On false `merge` keeps its old
// value, so callers must test the result before they read it.
bool ZaTableBlockBuilder::mergeOf(int row, int column, ZaCellRange& merge) const {
  for (const ZaCellRange& m : m_data->mergedRanges)
    if (row >= m.topRow && row <= m.bottomRow && column >= m.leftColumn && column <= m.rightColumn) {
      merge = m;
      return true;
    }
  return false;
}

// Outside the grid the answer is 1, which is not kDouble. The trimming code can thus ask about row
// r + 1 or r - 1 without testing for the table's border first.
std::int32_t ZaTableBlockBuilder::lineStyle(int row, int column, std::int32_t type) const {
  if (row < 0 || column < 0 || row >= m_data->rows() || column >= m_data->columns()) return 1;
  return m_content->gridLineStyle(row, column, type);
}

bool ZaTableBlockBuilder::isDouble(int row, int column, std::int32_t type) const {
  return lineStyle(row, column, type) == zadb_tgridlines::kDouble;
}

// A double edge is drawn as two lines, each this far from the true edge: a spacing of 0.1 puts
// them 0.05 to either side. The absolute value keeps the sides from swapping when the stored
// spacing is negative.
double ZaTableBlockBuilder::half(int row, int column, std::int32_t type) const {
  if (row < 0 || column < 0 || row >= m_data->rows() || column >= m_data->columns()) return 0.0;
  return std::abs(m_content->gridDoubleLineSpacing(row, column, type)) / 2;
}

// All four points arrive on the undivided edge. p1 to p2 becomes the upper line of a horizontal
// pair or the left line of a vertical one, p3 to p4 the lower or right line. The ends are then
// moved so that corners close and crossings stay open.
void ZaTableBlockBuilder::trimDouble(int r, int c, std::int32_t type, ZaGePoint3d& p1, ZaGePoint3d& p2,
                                     ZaGePoint3d& p3, ZaGePoint3d& p4) const {
  using zadb_tgridlines::kAlong;
  using zadb_tgridlines::kDown;
  const int rows = m_data->rows(), columns = m_data->columns();
  // The vertical edges of a row meet a horizontal line where no merge
  // runs through them.
  const auto leftOf = [&](int row) { return isDouble(row, c, 8) && !(c > 0 && isCovered(row, c)); };
  // Mirrors leftOf. The edge on the right is covered by a merge when the next column's cell is, so
  // the test looks at c + 1 and is skipped in the last column.
  const auto rightOf = [&](int row) { return isDouble(row, c, 32) && !(c < columns - 1 && isCovered(row, c + 1)); };
  if (type == 1 || type == 4) {
    // kDown points to negative y, so subtracting v lifts the first line and adding it lowers the
    // second.
    const ZaGeVector3d v = kDown * half(r, c, type);
    p1 -= v, p2 -= v, p3 += v, p4 += v;
  }
  if (type == 1) {
    // The upper line of a top pair lies in the row above, so that row's vertical edges decide how
    // far it may reach. The first row has none above it.
    const bool a = r > 0 && leftOf(r - 1), b = r > 0 && rightOf(r - 1);
    if (a) p1 += kAlong * half(r - 1, c, 8);
    if (b) p2 -= kAlong * half(r - 1, c, 32);
    // With a left spacing of 0.1 and the edge at x = 0, the lower line starts at 0.05, on the
    // inner vertical line. If the row above has no double edge there, the upper line goes out to
    // -0.05 and closes the corner.
    if (leftOf(r)) {
      p3 += kAlong * half(r, c, 8);
      if (!a) p1 -= kAlong * half(r, c, 8);
    } else if (a) {
      p3 -= kAlong * half(r - 1, c, 8);
    }
    // The right end is the mirror image: the lower line stops at the inner vertical, and the upper
    // one reaches the outer vertical when nothing double continues above.
    if (rightOf(r)) {
      p4 -= kAlong * half(r, c, 32);
      if (!b) p2 += kAlong * half(r, c, 32);
    } else if (b) {
      p4 += kAlong * half(r - 1, c, 32);
    }
  } else if (type == 4) {
    // A bottom pair closes the part, so its corners have one shape: the upper line is shortened to
    // the inner verticals and the lower one is lengthened to the outer ones.
    if (leftOf(r)) p1 += kAlong * half(r, c, 8), p3 -= kAlong * half(r, c, 8);
    if (rightOf(r)) p2 -= kAlong * half(r, c, 32), p4 += kAlong * half(r, c, 32);
  } else if (type == 8 || type == 32) {
    const double k = half(r, c, type);
    p1 -= kAlong * k, p2 -= kAlong * k, p3 += kAlong * k, p4 += kAlong * k;
    ZaCellRange m;
    const bool merged = mergeOf(r, c, m);
    if (type == 8 && c > 0) {
      const bool x = isDouble(r, c - 1, 1), y = isDouble(r, c, 1);
      if (x || y) p1 += kDown * (x ? k : -k);
      if (x || y) p3 += kDown * (y ? k : -k);
      // A double bottom edge takes the ends up to its inner line; else
      // they reach half a spacing into the next row, under the ends of a
      // double top edge there. Below the table's last row nothing is
      // left to meet: the pair stops at the bottom line.
      const double past = r == rows - 1 ? 0.0 : k;
      // For a row whose bottom is at y = -1 and k = 0.05, an end without a double bottom edge goes
      // to -1.05, or stays at -1 in the last row.
      p2 += kDown * (isDouble(r, c - 1, 4) ? -half(r, c, 4) : past);
      p4 += kDown * (isDouble(r, c, 4) ? -half(r, c, 4) : past);
    } else if (type == 8 && r == 0) {
      // The table's top left corner: the left line is the outer one and rises to the outer top
      // line, the right line drops to the inner one.
      if (isDouble(r, c, 1)) p1 -= kDown * k, p3 += kDown * k;
      if (isDouble(r, c, 4) && !(rows > 1 && isCovered(r + 1, c))) {
        p4 -= kDown * half(r, c, 4);
        // The table's only row: the outer line meets the outer bottom one.
        if (rows == 1) p2 += kDown * half(r, c, 4);
      }
    } else if (type == 8) {
      // Inside a merge of several rows no top line crosses the border, so just the merge's first
      // row is trimmed here. The outer line rises only if the row above has no double border that
      // already fills the stretch.
      if (isDouble(r, c, 1) && !(merged && m.topRow != r)) {
        p3 += kDown * half(r, c, 1);
        if (!isDouble(r - 1, c, 8)) p1 -= kDown * half(r, c, 1);
      }
      if (!isDouble(r, c, 4)) return;
      // Bottom left corner of the table: the outer line goes down to the lower bottom line and the
      // inner one stops at the upper.
      if (r == rows - 1) {
        p2 += kDown * half(r, c, 4), p4 -= kDown * half(r, c, 4);
        return;
      }
      // The merge goes on below this row, so no horizontal line meets the border here and both
      // ends stay.
      if (merged && m.bottomRow != r) return;
      p4 -= kDown * k;
      if (!isDouble(r + 1, c, 8)) p2 += kDown * k;
    } else {
      // On the right border the roles swap: p1 to p2 is the inner line and p3 to p4 the outer. A
      // merge within a single row counts as one row, since its top and bottom both meet the
      // border.
      const bool oneRow = !merged || m.topRow == m.bottomRow;
      if (isDouble(r, c, 1) && (oneRow || r == m.topRow)) {
        p1 += kDown * half(r, c, 1);
        if (r == 0 || !isDouble(r - 1, c, 32)) p3 -= kDown * half(r, c, 1);
      }
      if (!isDouble(r, c, 4)) return;
      // Bottom right corner, the mirror of the left one: the inner line stops short and the outer
      // line reaches the lower bottom line.
      if (r == rows - 1) {
        p2 -= kDown * half(r, c, 4), p4 += kDown * half(r, c, 4);
      } else if (oneRow) {
        p2 -= kDown * half(r, c, 4);
        if (!isDouble(r + 1, c, 32)) p4 += kDown * half(r, c, 4);
      }
    }
  }
}

// Does for one line what trimDouble does for a pair: an end that meets a double line is moved to
// one of its two lines. Where no double line is met, both points stay as they came.
void ZaTableBlockBuilder::trimSingle(int r, int c, std::int32_t type, ZaGePoint3d& start, ZaGePoint3d& end) const {
  using zadb_tgridlines::kAlong;
  using zadb_tgridlines::kDown;
  const int rows = m_data->rows(), columns = m_data->columns();
  if (type == 1) {
    // Below the first row the line starts at the right one of the two verticals. In the first row
    // it is a border and starts at the left one, so the corner is closed.
    if (isDouble(r, c, 8))
      start += kAlong * (r > 0 ? half(r, c, 8) : -half(r, c, 8));
    else if (r > 0 && isDouble(r - 1, c, 8))
      start += kAlong * half(r - 1, c, 8);
    // The vertical at the right end may be recorded as this cell's right edge, the next cell's
    // left edge or the right edge of the row above, so all three are asked.
    if (isDouble(r, c, 32))
      end -= kAlong * half(r, c, 32);
    else if (r > 0 && ((c < columns - 1 && isDouble(r, c + 1, 8)) || isDouble(r - 1, c, 32)))
      end -= kAlong * half(r - 1, c, 32);
  } else if (type == 4) {
    if (isDouble(r, c, 8)) start += kAlong * half(r, c, 8);
    if (isDouble(r, c, 32)) end -= kAlong * half(r, c, 32);
  } else if (type == 8) {
    // The horizontal line under a row is the next row's top edge, or in the last row its own
    // bottom edge.
    const auto below = [&](int column) { return r == rows - 1 ? isDouble(r, column, 4) : isDouble(r + 1, column, 1); };
    bool a = isDouble(r, c, 1) || (c > 0 && isDouble(r, c - 1, 1));
    bool b = below(c) || (c > 0 && below(c - 1));
    // The left border is cut at a double top line only where the border above is double too. With
    // a single border above, it starts at the corner and can be joined to the line ending there.
    if (a && c == 0 && r > 0) a = isDouble(r - 1, c, 8);
    if (a) start += kDown * half(r, c, 1);
    if (!b) return;
    const double t = half(r, c, 4);
    // On the bottom left corner the border goes on to the lower bottom line, so that the outline
    // closes. Other ends are shortened to the upper line instead.
    if (c == 0 && r == rows - 1) {
      end += kDown * t;
      return;
    }
    if (c == 0) b = isDouble(r + 1, c, 8);
    if (b) end -= kDown * t;
  } else if (type == 32) {
    // The right border follows the left one's idea: cut at a crossing when the neighbouring row's
    // border is double, and lengthened by half the bottom spacing at the table's lower right
    // corner.
    const bool last = r == rows - 1;
    const bool a = !last && (r == 0 ? isDouble(r, c, 1) : isDouble(r - 1, c, 32) && isDouble(r, c, 1));
    const bool b = last ? isDouble(r, c, 4) : isDouble(r + 1, c, 32) && isDouble(r + 1, c, 1);
    if (a) start += kDown * half(r, c, 1);
    if (b) end += kDown * (last ? half(r, c, 4) : -half(r, c, 4));
  }
}


// Called for the uncovered cells of a row from left to right. `t1` and `t2` carry the upper and
// lower line of a double top from cell to cell; a single line finds its predecessor as the last
// horizontal item.
void ZaTableBlockBuilder::addTopLine(int row, int c, int kind, const ZaGePoint3d& at, int& t1, int& t2,
                                     Lines& lines) const {
  using namespace zadb_tgridlines;
  int mh = 1, mw = 1;
  spanOf(row, c, mh, mw);
  // A change of cell style between the rows makes this a border between two areas, so the inside
  // line (type 2) gives way to the cell's own top edge for both style and properties.
  const bool differ = row > 0 && m_content->cellStyle(row - 1, c) != m_content->cellStyle(row, c);
  const bool ownStyle = (m_content->getOverride(row, c, ZaDbTableStyle::kTop) & kLineStyleBit) ||
                        (kind == 2 && differ) || (row > 0 && lineStyle(row, c, 1) == lineStyle(row - 1, c, 4));
  const std::int32_t style = lineStyle(row, c, ownStyle ? 1 : kind);
  const std::int32_t edge = kind == 2 && differ ? 1 : kind;
  const ZaTableEdge prop = lineProperties(row, c, edge);
  ZaArray<ZaTableBlockItem>& h = lines.horizontal;
  if (style == kDouble) {
    // Serves joining over a double vertical that exists on one side of the line. At x = 3 with
    // spacing 0.1 the previous piece ends at 3.05 and the next starts at 2.95; 2.95 + 0.1 matches,
    // and the line goes on unbroken.
    const ZaGeVector3d s = kAlong * m_content->gridDoubleLineSpacing(row, c, 8);
    double off = 0.0;
    // A merged cell is walked column by column, because the verticals of the row above can differ
    // under its width. The properties stay those of the cell.
    for (int cc = c; cc < c + mw && cc < m_data->columns(); ++cc) {
      const double w = m_data->columnArray[unsigned(cc)].width;
      ZaGePoint3d p1 = at + kAlong * off, p2 = at + kAlong * (off + w), p3 = p1, p4 = p2;
      trimDouble(row, cc, 1, p1, p2, p3, p4);
      extendOrAppend(h, t1, p1, p2, prop, p1 + s);
      extendOrAppend(h, t2, p3, p4, prop, p3 + s);
      off += w;
    }
    return;
  }
  ZaGePoint3d p1 = at, p2 = at + kAlong * widthOf(c, mw);
  // Compared with the untrimmed corner: a line that was stopped short at a double vertical does
  // not match, and a new one starts beyond it.
  if (!h.isEmpty() && sameProperty(h.last(), prop) && samePoint(h.last().end, p1)) {
    // Only the end is used from this call, so it is made for the last column of the merge, whose
    // right edge the line meets.
    trimSingle(row, c + mw - 1, 1, p1, p2);
    h.last().end = p2;
    return;
  }
  trimSingle(row, c, 1, p1, p2);
  h.append(lineItem(p1, p2, prop));
}

// Draws the left edge of an uncovered cell over the full height of its merge. lines.state[c]
// remembers the line last drawn in that column, which lets rows handled one after another share
// one item.
void ZaTableBlockBuilder::addLeftLine(int row, int c, const ZaGePoint3d& at, Lines& lines) const {
  using namespace zadb_tgridlines;
  int mh = 1, mw = 1;
  spanOf(row, c, mh, mw);
  const bool differ = c > 0 && m_content->cellStyle(row, c - 1) != m_content->cellStyle(row, c);
  // Where the neighbour's right edge and this left edge have the same style there is no conflict,
  // and the cell's own edge is used. Otherwise the inside line (type 16) decides, unless the
  // column, an override or a change of cell style rules it out.
  const bool ownStyle = c == 0 || (m_content->getOverride(row, c, ZaDbTableStyle::kLeft) & kLineStyleBit) || differ ||
                        lineStyle(row, c - 1, 32) == lineStyle(row, c, 8);
  const std::int32_t style = lineStyle(row, c, ownStyle ? 8 : 16);
  const ZaTableEdge prop = lineProperties(row, c, c == 0 || differ ? 8 : 16);
  ZaArray<ZaTableBlockItem>& v = lines.vertical;
  ZaDbTableImpl::VerticalGrid& s = lines.state[std::size_t(c)];
  if (style == kDouble) {
    // A column whose last line was single starts a new pair. Its index must not be reused, as it
    // would turn the single line into half of a double one.
    int l1 = s.kind == 2 ? s.firstLineIndex : -1, l2 = s.kind == 2 ? s.lineIndex : -1;
    double off = 0.0;
    for (int rr = row; rr < row + mh && rr < m_data->rows(); ++rr) {
      const double ht = m_data->rowArray[unsigned(rr)].height;
      ZaGePoint3d p1 = at + kDown * off, p2 = at + kDown * (off + ht), p3 = p1, p4 = p2;
      trimDouble(rr, c, 8, p1, p2, p3, p4);
      extendOrAppend(v, l1, p1, p2, prop);
      extendOrAppend(v, l2, p3, p4, prop);
      off += ht;
    }
    s.kind = 2, s.firstLineIndex = l1, s.lineIndex = l2;
    return;
  }
  ZaGePoint3d p1 = at, p2 = at + kDown * heightOf(row, mh);
  // The merge's height may run past the table, so its last row is clamped before it is used to
  // trim the end.
  const int last = std::min(row + mh, m_data->rows()) - 1;
  trimSingle(last, c, 8, p1, p2);
  // The earlier end is compared with the corner itself. A line stopped short at a double
  // horizontal fails the test and the vertical starts anew below it. After a join the state still
  // points to the right item.
  if (s.kind == 1 && sameProperty(v[unsigned(s.lineIndex)], prop) && samePoint(v[unsigned(s.lineIndex)].end, at)) {
    v[unsigned(s.lineIndex)].end = p2;
    return;
  }
  v.append(lineItem(p1, p2, prop));
  // The members are kind, line index and first line index, in this order; the last one has a
  // meaning for kind 2 only.
  s = ZaDbTableImpl::VerticalGrid{1, int(v.length()) - 1, 0};
}

// Draws tops and left edges of one row and returns its top right corner, which addLines hands to
// addRightVerticalLine.
ZaGePoint3d ZaTableBlockBuilder::makeRow(int row, const ZaGePoint3d& corner, Lines& lines) const {
  // The top line is looked up as an inside line below a row of the same
  // row style.
  const int kind = row > 0 && m_content->cellStyle(row, -1) == m_content->cellStyle(row - 1, -1) ? 2 : 1;
  // Kept for one row only, so a double top line can join along the row but not with another row's
  // lines.
  int t1 = -1, t2 = -1;
  ZaGePoint3d at = corner;
  // The position is advanced before c is incremented, so it grows by the width of the column just
  // handled. Covered cells take the same step, since `continue` runs it too.
  for (int c = 0; c < m_data->columns(); at += zadb_tgridlines::kAlong * m_data->columnArray[unsigned(c)].width, ++c) {
    if (isCovered(row, c)) {
      // A covered cell has no left line of its own. Clearing the state makes the vertical below
      // the merge start as a new line.
      lines.state[std::size_t(c)] = ZaDbTableImpl::VerticalGrid();
      continue;
    }
    addTopLine(row, c, kind, at, t1, t2, lines);
    addLeftLine(row, c, at, lines);
  }
  return at;
}

// The right border uses the state slot after the last column, so the state array needs columns + 1
// entries.
void ZaTableBlockBuilder::addRightVerticalLine(int row, const ZaGePoint3d& corner, Lines& lines) const {
  using namespace zadb_tgridlines;
  const int last = m_data->columns() - 1;
  ZaDbTableImpl::VerticalGrid& s = lines.state[std::size_t(m_data->columns())];
  ZaArray<ZaTableBlockItem>& v = lines.vertical;
  const ZaTableEdge prop = lineProperties(row, last, 32);
  const ZaGePoint3d bottom = corner + kDown * m_data->rowArray[unsigned(row)].height;
  if (!isDouble(row, last, 32)) {
    ZaGePoint3d start = corner, end = bottom;
    trimSingle(row, last, 32, start, end);
    int index = s.kind == 1 ? s.lineIndex : -1;
    // Rows 1 and 2 high with equal properties and no trimming give one line, first from 0 to -1
    // and then extended to -3.
    extendOrAppend(v, index, start, end, prop);
    s = ZaDbTableImpl::VerticalGrid{1, index, 0};
    return;
  }
  ZaGePoint3d p1 = corner, p2 = bottom, p3 = corner, p4 = bottom;
  trimDouble(row, last, 32, p1, p2, p3, p4);
  int l1 = s.kind == 2 ? s.firstLineIndex : -1, l2 = s.kind == 2 ? s.lineIndex : -1;
  extendOrAppend(v, l1, p1, p2, prop);
  extendOrAppend(v, l2, p3, p4, prop);
  s = ZaDbTableImpl::VerticalGrid{2, l2, l1};
}

void ZaTableBlockBuilder::addBottomHorLines(int row, const ZaGePoint3d& corner, Lines& lines) const {
  using namespace zadb_tgridlines;
  // The first row ending a part of several rows looks its line up as a
  // top line.
  const std::int32_t type = row == 0 && m_data->rows() > 1 ? 1 : 4;
  // Double and single stretches have indexes of their own. With columns 2 wide in the order
  // single, double, single, the first single line ends at 2 and the third cell starts at 4, so a
  // second single line is appended.
  int first = -1, second = -1, single = -1;
  ZaGePoint3d at = corner;
  for (int c = 0; c < m_data->columns(); ++c) {
    const ZaGePoint3d next = at + kAlong * m_data->columnArray[unsigned(c)].width;
    const ZaTableEdge prop = lineProperties(row, c, type);
    // The style is read from the bottom edge whatever `type` is; `type` only selects where the
    // properties come from.
    if (isDouble(row, c, 4)) {
      ZaGePoint3d p1 = at, p2 = next, p3 = at, p4 = next;
      trimDouble(row, c, 4, p1, p2, p3, p4);
      extendOrAppend(lines.horizontal, first, p1, p2, prop);
      extendOrAppend(lines.horizontal, second, p3, p4, prop);
    } else {
      ZaGePoint3d start = at, end = next;
      trimSingle(row, c, 4, start, end);
      extendOrAppend(lines.horizontal, single, start, end, prop);
    }
    at = next;
  }
}

// Rows must come in drawing order, from the top down, because verticals join only with the line
// last drawn in their column. After the loop `corner` is at the bottom left of the part, where the
// closing line starts.
void ZaTableBlockBuilder::addLines(const Part& part, Lines& lines) const {
  ZaGePoint3d corner = part.origin;
  for (const int r : part.rows) {
    addRightVerticalLine(r, makeRow(r, corner, lines), lines);
    corner += zadb_tgridlines::kDown * m_data->rowArray[unsigned(r)].height;
  }
  if (!part.rows.empty()) addBottomHorLines(part.rows.back(), corner, lines);
}

// --- The table's grid-line services --------------------------------------------------------

bool ZaDbTableImpl::isTheSameProperty(const ZaDbEntity* line, const GridLineProp& prop) {
  // The layer is compared too, as getGridProp may put invisible edges on a layer of their own; the
  // `invisible` flag itself is not tested.
  return line->lineWeight() == ZaDb::LineWeight(prop.lineWeight) && line->color() == prop.color &&
         line->linetypeId() == prop.linetypeId && line->layerId() == prop.layerId;
}

ZaSmartPtr<ZaDbEntity> ZaDbTableImpl::createLineWithProp(const ZaDbTable* table, const ZaGePoint3d& start,
                                                         const ZaGePoint3d& end, const GridLineProp& prop) {
  ZaSmartPtr<ZaDbLine> line(new ZaDbLine(start, end), kZaRxObjAttach);
  // The table's properties have to be copied first, as they would otherwise overwrite the ones set
  // below. A null layer or linetype in `prop` leaves the table's in place.
  line->setPropertiesFrom(table, true);
  if (!prop.layerId.isNull()) line->setLayer(prop.layerId, true);
  line->setLineWeight(ZaDb::LineWeight(prop.lineWeight), true);
  line->setColor(prop.color, true);
  if (!prop.linetypeId.isNull()) line->setLinetype(prop.linetypeId, true);
  return line;
}

void ZaDbTableImpl::getGridProp(const ZaDbTable* table, int row, int column, std::int32_t type,
                                const ZaDbObjectId& invisibleLayer, GridLineProp& prop) {
  const ZaSmartPtr<ZaDbTableContent> content = table->content();
  const ZaTableEdge e = ZaTableBlockBuilder(content.get(), nullptr).lineProperties(row, column, type);
  prop.invisible = !e.visible;
  prop.lineWeight = e.lineWeight;
  prop.color = e.color;
  // An invisible edge is marked by its layer as well as by the flag. A null linetype, meaning that
  // neither the cell nor its neighbour gave one, falls back to the table's.
  prop.layerId = prop.invisible ? invisibleLayer : table->layerId();
  prop.linetypeId = e.linetypeId.isNull() ? table->linetypeId() : e.linetypeId;
}

std::int32_t ZaDbTableImpl::getJoinGridLineStyle(int row, int column, std::int32_t line, std::int32_t join) const {
  return ZaTableBlockBuilder(content.get(), nullptr).joinStyle(row, column, line, join);
}
