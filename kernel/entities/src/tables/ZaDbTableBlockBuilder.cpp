// The table block from the content: cell backgrounds and texts or blocks
// placed by alignment and margins, and grid lines that run on through the
// cells whose edges continue them with the same properties.
#include "entities/tables/ZaDbTableBlockBuilder.h"

#include <algorithm>

#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/objects/ZaDbTableStyle.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTableLayout.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tblock {
// Property bits of a format record.
constexpr std::int32_t kAlignment = 0x10, kTextStyle = 0x40, kTextHeight = 0x80, kAutoScale = 0x100, kBackground = 0x200;

/// The margin's bit among a record's property flags.
std::int32_t marginFlag(std::int32_t which) {
  // The builder's margin codes are 1 top, 2 left, 4 bottom and 8 right, as addRowContent uses
  // them. The flag bits follow a different order, hence the table. An unknown code gives 0, which
  // matches no record's flags.
  switch (which) {
    case 1: return 0x800;
    case 2: return 0x400;
    case 4: return 0x2000;
    case 8: return 0x1000;
    default: return 0;
  }
}

int marginIndex(std::int32_t which) {
  // Position of the margin in the margins arrays: top 0, left 1, bottom 2, and right 3, which also
  // takes any other code.
  switch (which) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return 3;
  }
}

ZaString textOf(const ZaCellContent& c) { return ZaValue(c.value).format(); }

/// The value a block cell gives the attribute of `definition`.
ZaString attributeValue(const ZaCellContent& content, const ZaDbObjectId& definition) {
  // The first entry with a matching definition wins. A definition the cell gives no value for gets
  // an empty text, not the definition's default.
  for (const ZaAttrContent& a : content.attributes)
    if (a.attDefId == definition) return a.value;
  return ZaString();
}

/// The attributes of the block's definitions with the cell's values,
/// turned by `turn`, on `ref`; their extents join `e`.
void addAttributes(ZaDbBlockReference* ref, const ZaDbBlockTableRecord* block, const ZaCellContent& content,
                   const ZaGeMatrix3d& turn, ZaGeExtents3d& e) {
  // Definitions lie in the block's own coordinates, so they are shifted by minus the block's base
  // point. With a base point of (2, 1), a definition at (5, 1) lands at (3, 0).
  const ZaGeMatrix3d toOrigin = ZaGeMatrix3d::translation(-block->origin().asVector());
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbAttributeDefinition> def = ZaDbAttributeDefinition::cast(it->entity(ZaDb::kForRead, false).get());
    // Entities other than attribute definitions cast to null and are passed over, and so are
    // constant definitions, which take no value from the cell.
    if (!def || def->isConstant()) continue;
    ZaSmartPtr<ZaDbAttribute> attr(new ZaDbAttribute, kZaRxObjAttach);
    attr->setAttributeFromBlock(def.get(), toOrigin);
    attr->setTextString(attributeValue(content, def->objectId()));
    attr->transformBy(turn);
    ZaGeExtents3d a;
    // The attribute is measured after its turn, so the extents passed in must already be turned
    // too; blockReference sees to that before calling here.
    if (attr->getGeomExtents(a) == eOk && a.isValidExtents()) e.addExt(a);
    ref->appendAttribute(attr.get());
  }
}

/// A reference of the block at the origin, turned by `rotation`, with the
/// cell's attribute values, and its extents (invalid when it shows
/// nothing); null for a block that does not open.
ZaSmartPtr<ZaDbBlockReference> blockReference(const ZaCellContent& content, ZaGeExtents3d& e) {
  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  try {
    ZaSmartPtr<ZaDbBlockTableRecord> block =
        ZaDbBlockTableRecord::cast(content.objectId.openObject(ZaDb::kForRead).get());
    // An id that opens to something other than a block record ends here, with the extents still as
    // the caller passed them.
    if (!block) return ZaSmartPtr<ZaDbBlockReference>();
    ref->setBlockTableRecord(content.objectId);
    ref->setColor(content.contentFormat.contentColor, true);
    // Extents that can't be measured are reset to an invalid box, which the callers test for and
    // replace by a point at the origin.
    if (ref->getGeomExtents(e) != eOk) e = ZaGeExtents3d();
    const ZaGeMatrix3d turn = ZaGeMatrix3d::rotation(content.contentFormat.rotation, ZaGeVector3d::kZAxis, block->origin());
    // The box, the reference and later the attributes all get the same turn; leaving one out would
    // pull the measured box away from what is drawn. An invalid box is not transformed.
    if (e.isValidExtents()) e.transformBy(turn);
    ref->transformBy(turn);
    if (block->hasAttributeDefinitions()) addAttributes(ref.get(), block.get(), content, turn, e);
  } catch (const ZaError&) {
    // A ZaError from opening, measuring or adding attributes becomes a null reference, so one bad
    // block doesn't stop the build of the whole table.
    return ZaSmartPtr<ZaDbBlockReference>();
  }
  return ref;
}
}  // namespace zadb_tblock

// The content must not be null, as its implementation is fetched here. The style may be null; each
// lookup then ends at a built-in default.
ZaTableBlockBuilder::ZaTableBlockBuilder(const ZaDbTableContent* content, const ZaDbTableStyle* style)
    : m_content(content), m_data(content->contentImpl()), m_style(style) {}

// Collects the places a cell's property can come from, so that each lookup walks the same order:
// first content, cell, row, column, table, then the cell style. The pointers refer into the
// content and the style, so a result is good only while those stay unchanged.
ZaTableBlockBuilder::Levels ZaTableBlockBuilder::levelsOf(int row, int column) const {
  Levels l;
  const ZaCellData* cell = m_data->getCell(row, column);
  const ZaRowData* r = m_data->getRow(row);
  const ZaColumnData* c = m_data->getColumnData(column);
  if (cell && !cell->contents.isEmpty()) l.content = &cell->contents[0].contentFormat;
  // A missing cell, row or column leaves a null entry, which is why the lookups test each record
  // before reading its flags.
  l.records[0] = cell ? &cell->tableFormat : nullptr;
  l.records[1] = r ? &r->tableFormat : nullptr;
  l.records[2] = c ? &c->tableFormat : nullptr;
  l.records[3] = &m_data->tableFormat;
  if (!m_style) return l;
  const std::uint32_t id = m_data->cellStyleId(row, column);
  // The loop doesn't stop at a match, so of several styles with the same id the last one is used;
  // with no match the style stays null.
  for (const ZaCellStyle& s : m_style->styleImpl()->cellStyles)
    if (std::uint32_t(s.cellStyleId) == id) l.style = &s;
  return l;
}

// The first level whose flags claim the property wins. If the cell's flags don't have the
// alignment bit, the row sets 5 and the table sets 1, the result is 5. With no level and no style
// it is 1, top left.
std::int32_t ZaTableBlockBuilder::alignment(int row, int column) const {
  const Levels l = levelsOf(row, column);
  if (l.content && (l.content->propertyFlags & zadb_tblock::kAlignment)) return l.content->alignment;
  for (const ZaCellStyle* s : l.records)
    if (s && (s->propertyFlags & zadb_tblock::kAlignment)) return s->alignment;
  return l.style ? l.style->alignment : 1;
}

double ZaTableBlockBuilder::textHeight(int row, int column) const {
  const Levels l = levelsOf(row, column);
  if (l.content && (l.content->propertyFlags & zadb_tblock::kTextHeight)) return l.content->textHeight;
  for (const ZaCellStyle* s : l.records)
    if (s && (s->propertyFlags & zadb_tblock::kTextHeight)) return s->textHeight;
  // The cell style's height applies without a flag test, as the style is the last level before the
  // fixed 0.18.
  return l.style ? l.style->textHeight : 0.18;
}

ZaDbObjectId ZaTableBlockBuilder::textStyle(int row, int column) const {
  const Levels l = levelsOf(row, column);
  if (l.content && (l.content->propertyFlags & zadb_tblock::kTextStyle)) return l.content->textStyleId;
  for (const ZaCellStyle* s : l.records)
    if (s && (s->propertyFlags & zadb_tblock::kTextStyle)) return s->textStyleId;
  return l.style ? l.style->textStyleId : ZaDbObjectId();
}

// Unlike alignment or text height, a margin is not looked up in the first content's format; the
// search begins at the cell's record.
double ZaTableBlockBuilder::margin(int row, int column, std::int32_t which) const {
  const Levels l = levelsOf(row, column);
  const std::int32_t bit = zadb_tblock::marginFlag(which);
  const int index = zadb_tblock::marginIndex(which);
  for (const ZaCellStyle* s : l.records)
    if (s && (s->propertyFlags & bit)) return s->margins[index];
  if (l.style && l.style->hasMargins) return l.style->margins[index];
  // A style of an older file keeps one vertical and one horizontal margin.
  if (m_style) {
    const ZaDbTableStyleImpl* s = m_style->styleImpl();
    return which == 1 || which == 4 ? s->legacyVertMargin : s->legacyHorzMargin;
  }
  // Reached only without a table style; with one, the older pair of margins has already answered.
  return 0.06;
}

ZaCmColor ZaTableBlockBuilder::backgroundColor(int row, int column) const {
  const Levels l = levelsOf(row, column);
  // For a record the property bit alone decides, so a cell can claim the colour kNone and so hide
  // a fill set by its row or style. The style's colour counts only while its fill is switched on.
  for (const ZaCellStyle* s : l.records)
    if (s && (s->propertyFlags & zadb_tblock::kBackground)) return s->backgroundColor;
  return l.style && l.style->backgroundFill ? l.style->backgroundColor : ZaCmColor(ZaCmEntityColor::kNone);
}

// Gives the merged size only for the top-left cell of a merge; any other cell gets 1 by 1.
// addRowContent calls it after isCovered has dropped the hidden cells.
void ZaTableBlockBuilder::spanOf(int row, int column, int& rows, int& columns) const {
  rows = columns = 1;
  for (const ZaCellRange& m : m_data->mergedRanges)
    if (m.topRow == row && m.leftColumn == column) {
      // A merge reaching past the grid is cut at the last row. For rows 2 to 5 in a table of 4
      // rows this gives min(5, 3) - 2 + 1 = 2.
      rows = std::max(1, std::min(m.bottomRow, m_data->rows() - 1) - row + 1);
      columns = std::max(1, std::min(m.rightColumn, m_data->columns() - 1) - column + 1);
      return;
    }
}

// A covered cell lies inside a merge but is not its top-left cell. The first range that contains
// the cell decides, so later overlapping ranges have no say.
bool ZaTableBlockBuilder::isCovered(int row, int column) const {
  for (const ZaCellRange& m : m_data->mergedRanges)
    if (row >= m.topRow && row <= m.bottomRow && column >= m.leftColumn && column <= m.rightColumn)
      return row != m.topRow || column != m.leftColumn;
  return false;
}

double ZaTableBlockBuilder::widthOf(int column, int count) const {
  double sum = 0.0;
  // Counting stops at the last column, so a span that is too long adds only the columns that
  // exist.
  for (int c = column; c < column + count && c < m_data->columns(); ++c) sum += m_data->columnArray[unsigned(c)].width;
  return sum;
}

double ZaTableBlockBuilder::heightOf(int row, int count) const {
  double sum = 0.0;
  for (int r = row; r < row + count && r < m_data->rows(); ++r) sum += m_data->rowArray[unsigned(r)].height;
  return sum;
}

void ZaTableBlockBuilder::addRowContent(int row, double start, double top, ZaArray<ZaTableBlockItem>& out) const {
  double left = start;
  // The left edge moves on in the loop's increment, so each continue below still steps past the
  // skipped cell's width.
  for (int c = 0; c < m_data->columns(); left += m_data->columnArray[unsigned(c)].width, ++c) {
    if (isCovered(row, c)) continue;
    int rows = 1, columns = 1;
    spanOf(row, c, rows, columns);
    // Width and height cover the whole merge, so the background and the alignment use the merged
    // area and not just the first cell.
    const double w = widthOf(c, columns), h = heightOf(row, rows);
    const ZaCmColor background = backgroundColor(row, c);
    if (background.colorMethod() != ZaCmEntityColor::kNone) {
      ZaTableBlockItem solid;
      solid.kind = ZaTableBlockItem::kSolid;
      // Start is the top-left corner and end the bottom-right one; y falls going down the table,
      // so the height is subtracted. The solid is appended before the cell's content and so
      // precedes it in the list.
      solid.start = ZaGePoint3d(left, top, 0);
      solid.end = ZaGePoint3d(left + w, top - h, 0);
      solid.color = background;
      solid.row = row, solid.column = c;
      out.append(solid);
    }
    const ZaCellData* cell = m_data->getCell(row, c);
    // The order of the tests matters: addMeasured reads the first content without checking, so the
    // missing or empty cell must be ruled out before it. When it returns true the cell is
    // finished, even if nothing was added.
    if (!cell || cell->contents.isEmpty() || addMeasured(row, c, left, top, out)) continue;
    const ZaCellContent& content = cell->contents[0];
    ZaTableBlockItem item;
    item.row = row, item.column = c;
    item.attachment = std::clamp(alignment(row, c), 1, 9);
    const double lm = margin(row, c, 2), rm = margin(row, c, 8), tm = margin(row, c, 1), bm = margin(row, c, 4);
    // Attachments 1 to 9 run row by row from top left to bottom right. For 6, across is 5 % 3 = 2
    // and down is 5 / 3 = 1, so middle right.
    const int across = (item.attachment - 1) % 3, down = (item.attachment - 1) / 3;
    // Only the left and right anchors respect a margin; the centre is that of the full cell. With
    // left 10, width 4 and a right margin of 0.06, a right-aligned text starts at x = 13.94.
    const double x = across == 0 ? left + lm : across == 1 ? left + w / 2 : left + w - rm;
    const double y = down == 0 ? top - tm : down == 1 ? top - h / 2 : top - h + bm;
    item.start = ZaGePoint3d(x, y, 0);
    item.color = content.contentFormat.contentColor;
    if (content.contentType == ZaCellContent::kBlock) {
      // A block content without a block adds no item, but its background, appended above, stays.
      if (content.objectId.isNull()) continue;
      placeBlock(row, c, w, h, content, item);
      // placeBlock replaces the text anchor set above with an offset from the cell's top-left
      // corner, so the corner has to be added here.
      item.start = ZaGePoint3d(left + item.start.x, top + item.start.y, 0);
    } else {
      // A field content shows its field's text.
      item.text = content.contentType == ZaCellContent::kField ? m_content->getText(row, c, 0) : zadb_tblock::textOf(content);
      if (item.text.isEmpty()) continue;
      item.kind = ZaTableBlockItem::kText;
      item.height = textHeight(row, c);
      item.textStyleId = textStyle(row, c);
      // Margins wider than the cell would make the wrapping width negative, so it stops at 0.0.
      item.width = std::max(0.0, w - lm - rm);
    }
    out.append(item);
  }
}

// Uses the measured layout when there is one. False means the caller must place the content
// itself; true means the cell is dealt with. The cell must exist and have at least one content.
bool ZaTableBlockBuilder::addMeasured(int row, int column, double left, double top,
                                      ZaArray<ZaTableBlockItem>& out) const {
  if (!m_cache || row >= m_cache->rows() || column >= m_cache->columns(row)) return false;
  const ZaCellData* cell = m_data->getCell(row, column);
  // Several contents were measured together and are drawn as one block item, while a single one
  // stays a text item.
  const bool several = cell->contents.length() > 1;
  // A block cell is placed by its block's extents below.
  if (!several && cell->contents[0].contentType == ZaCellContent::kBlock) return false;
  const ZaCellCalcCache& measured = m_cache->cell(row, column);
  // Measured but with nothing to show still returns true; false would make the caller draw the
  // content a second way.
  if (!measured.hasContent || !measured.entity) return true;
  ZaTableBlockItem item;
  item.row = row, item.column = column;
  item.kind = several ? ZaTableBlockItem::kBlock : ZaTableBlockItem::kText;
  // The measure attached the text by the cell's alignment.
  if (!several) item.attachment = std::clamp(alignment(row, column), 1, 9);
  item.entity = measured.entity;
  item.contentsBlock = measured.contentsBlock;
  item.scale = measured.scale;
  item.color = several ? ZaCmColor(ZaCmEntityColor::kByBlock) : m_content->contentColor(row, column, 0);
  // Rows flowing upwards measure up from the cell's bottom, where the
  // frame turned over puts the row's top.
  const double y = m_content->flowDirection() == 1 ? top - measured.contentOffset.y : top + measured.contentOffset.y;
  item.start = ZaGePoint3d(left + measured.contentOffset.x, y, 0);
  out.append(item);
  return true;
}

// The shift from the cell's top-left corner that puts the box min to max at its aligned place. The
// box must already be scaled, since its edges are used as they are.
ZaGePoint3d ZaTableBlockBuilder::insertPoint(int row, int column, double w, double h, const ZaGePoint3d& min,
                                            const ZaGePoint3d& max) const {
  const std::int32_t a = alignment(row, column);
  // An alignment outside 1 to 9 gives no shift here, whereas the text path clamps it into the
  // range.
  if (a < 1 || a > 9) return ZaGePoint3d::kOrigin;
  const int across = (a - 1) % 3, down = (a - 1) / 3;
  // The box's own edge is taken out of the shift. Left aligned with margin 0.06 and min.x 2, x is
  // -1.94, which brings the left edge to 0.06. The centred case leaves the margins out.
  const double x = across == 0   ? margin(row, column, 2) - min.x
                   : across == 1 ? (w - (max.x - min.x)) / 2 - min.x
                                 : w - max.x - margin(row, column, 8);
  // Distances run downwards as negative y. Top aligned with max.y 3 and margin 0.06, y is -3.06,
  // so the box's top edge lies 0.06 below the cell's.
  const double y = down == 0   ? -max.y - margin(row, column, 1)
                   : down == 1 ? -(max.y + (h - (max.y - min.y)) / 2)
                               : margin(row, column, 4) - min.y - h;
  return ZaGePoint3d(x, y, 0);
}

double ZaTableBlockBuilder::fitScale(int row, int column, double w, double h, const ZaGeExtents3d& e) const {
  // Fitted into the room the margins leave, the same on both sides.
  const double ex = e.maxPoint().x - e.minPoint().x, ey = e.maxPoint().y - e.minPoint().y;
  const double hm = 2 * margin(row, column, 2), vm = 2 * margin(row, column, 1);
  // A side with practically no extent counts as 1.0 to avoid dividing by zero. Width 4, margins
  // 0.12 and extent 2 give 1.94; height 1.12, margins 0.12 and extent 1 give 1.0, and the smaller
  // 1.0 keeps the proportions.
  const double sx = std::abs(ex) > 1e-10 ? (w - hm) / ex : 1.0, sy = std::abs(ey) > 1e-10 ? (h - vm) / ey : 1.0;
  return std::min(sx, sy);
}

// The fit for a cell asked about on its own: it builds the block reference only to measure it and
// uses the merged size. Cells whose first content is not a block give 1.0.
double ZaTableBlockBuilder::fitScale(int row, int column) const {
  const ZaCellData* cell = m_data->getCell(row, column);
  if (!cell || cell->contents.isEmpty() || cell->contents[0].contentType != ZaCellContent::kBlock) return 1.0;
  int rows = 1, columns = 1;
  spanOf(row, column, rows, columns);
  ZaGeExtents3d e;
  zadb_tblock::blockReference(cell->contents[0], e);
  // A block that shows nothing is measured as a single point, for which both ratios, and so the
  // scale, are 1.0.
  if (!e.isValidExtents()) e = ZaGeExtents3d(ZaGePoint3d::kOrigin, ZaGePoint3d::kOrigin);
  return fitScale(row, column, widthOf(column, columns), heightOf(row, rows), e);
}

void ZaTableBlockBuilder::placeBlock(int row, int column, double w, double h, const ZaCellContent& content,
                                     ZaTableBlockItem& item) const {
  const ZaContentFormat& f = content.contentFormat;
  item.kind = ZaTableBlockItem::kBlock;
  item.blockId = content.objectId;
  item.scale = f.scale;
  ZaGeExtents3d e;
  item.blockReference = zadb_tblock::blockReference(content, e);
  if (!e.isValidExtents()) e = ZaGeExtents3d(ZaGePoint3d::kOrigin, ZaGePoint3d::kOrigin);
  // Both words must have the bit: the property flags say the content sets auto-scale, the value
  // flags that it is on. Otherwise the content's own scale stands.
  const bool fit = (f.propertyFlags & zadb_tblock::kAutoScale) && (f.valueFlags & zadb_tblock::kAutoScale);
  if (fit) item.scale = fitScale(row, column, w, h, e);
  // Scaling comes after the fit, which needs the unscaled box, and before insertPoint, which needs
  // the scaled one.
  e.transformBy(ZaGeMatrix3d::scaling(item.scale));
  item.start = insertPoint(row, column, w, h, e.minPoint(), e.maxPoint());
}

void ZaTableBlockBuilder::setBreaks(const ZaBreakData& breaks, int topLabels, int bottomLabels) {
  // Only the address is kept, so the break data must outlive the use of this builder. Negative
  // label counts are taken as 0.
  m_breaks = &breaks;
  m_topLabels = std::max(0, topLabels);
  m_bottomLabels = std::max(0, bottomLabels);
}

ZaArray<ZaTableBlockBuilder::Part> ZaTableBlockBuilder::parts() const {
  ZaArray<Part> out;
  const int rows = m_data->rows();
  // There is one part even for an unbroken table, so out.last() can be used below and the unbroken
  // case needs no code of its own.
  out.append(Part());
  const bool broken = m_breaks && !m_breaks->rowRanges.isEmpty();
  unsigned k = 0;
  for (int r = 0; r < rows; ++r) {
    // A new part begins at the first row past the current range's end, provided another range
    // follows and the row is not one of the bottom labels. These stay with the last part as its
    // ordinary rows.
    const bool next = broken && r + m_bottomLabels < rows && k + 1 < m_breaks->rowRanges.length() &&
                      m_breaks->rowRanges[k].endRow < r;
    if (next) {
      // The part ends with the bottom label rows; the next one starts at
      // its own place with the top label rows.
      for (int l = rows - m_bottomLabels; l < rows; ++l) out.last().rows.push_back(l);
      const ZaGeVector3d& at = m_breaks->rowRanges[++k].offset;
      out.append(Part());
      out.last().origin = ZaGePoint3d(at.x, at.y, 0);
      for (int l = 0; l < m_topLabels && l < rows; ++l) out.last().rows.push_back(l);
    }
    out.last().rows.push_back(r);
  }
  return out;
}

ZaArray<ZaTableBlockItem> ZaTableBlockBuilder::build() const {
  // Backgrounds and contents row by row, then all horizontal lines, then
  // all vertical ones. A dragged table shows its grid only.
  ZaArray<ZaTableBlockItem> out;
  // An empty grid gives an empty list before any row or column is indexed.
  if (m_data->rows() <= 0 || m_data->columns() <= 0) return out;
  const ZaArray<Part> all = parts();
  Lines lines;
  // One slot more than there are columns, matching the vertical edges of the grid: three columns
  // have four.
  lines.state.resize(std::size_t(m_data->columns()) + 1);
  for (const Part& part : all) {
    // Each part starts again from its own origin, and repeated label rows take up their height in
    // it like any other row.
    double top = part.origin.y;
    for (const int r : part.rows) {
      if (!m_dragging) addRowContent(r, part.origin.x, top, out);
      top -= m_data->rowArray[unsigned(r)].height;
    }
    addLines(part, lines);
  }
  // The lines of all parts were collected apart from the items, so they follow the backgrounds and
  // contents of the whole table, not just of their own part.
  for (const ZaTableBlockItem& i : lines.horizontal) out.append(i);
  for (const ZaTableBlockItem& i : lines.vertical) out.append(i);
  return out;
}
