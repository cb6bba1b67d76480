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
// Grid line override bits.
constexpr std::int32_t kLineStyleBit = 1, kLineWeightBit = 2, kLinetypeBit = 4, kColorBit = 8, kVisibilityBit = 0x10,
                       kSpacingBit = 0x20;
// A double grid line.
constexpr std::int32_t kDoubleLine = 2;

/// The margin's bit among a record's property flags.
std::int32_t marginFlag(std::int32_t which) {
  switch (which) {
    case 1: return 0x800;
    case 2: return 0x400;
    case 4: return 0x2000;
    case 8: return 0x1000;
    default: return 0;
  }
}

int marginIndex(std::int32_t which) {
  switch (which) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return 3;
  }
}

const ZaTableGridLine* lineOf(const ZaCellStyle* s, std::int32_t type) {
  if (!s) return nullptr;
  const int i = ZaCellStyle::getGridIndexByType(type);
  return i < 0 ? nullptr : &s->gridLines[i];
}

bool samePoint(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  return std::abs(a.x - b.x) < 1e-10 && std::abs(a.y - b.y) < 1e-10 && std::abs(a.z - b.z) < 1e-10;
}

ZaString textOf(const ZaCellContent& c) { return ZaValue(c.value).format(); }

/// The value a block cell gives the attribute of `definition`.
ZaString attributeValue(const ZaCellContent& content, const ZaDbObjectId& definition) {
  for (const ZaAttrContent& a : content.attributes)
    if (a.attDefId == definition) return a.value;
  return ZaString();
}

/// The attributes of the block's definitions with the cell's values,
/// turned by `turn`, on `ref`; their extents join `e`.
void addAttributes(ZaDbBlockReference* ref, const ZaDbBlockTableRecord* block, const ZaCellContent& content,
                   const ZaGeMatrix3d& turn, ZaGeExtents3d& e) {
  const ZaGeMatrix3d toOrigin = ZaGeMatrix3d::translation(-block->origin().asVector());
  for (ZaSmartPtr<ZaDbObjectIterator> it = block->newIterator(); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbAttributeDefinition> def = ZaDbAttributeDefinition::cast(it->entity(ZaDb::kForRead, false).get());
    if (!def || def->isConstant()) continue;
    ZaSmartPtr<ZaDbAttribute> attr(new ZaDbAttribute, kZaRxObjAttach);
    attr->setAttributeFromBlock(def.get(), toOrigin);
    attr->setTextString(attributeValue(content, def->objectId()));
    attr->transformBy(turn);
    ZaGeExtents3d a;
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
    if (!block) return ZaSmartPtr<ZaDbBlockReference>();
    ref->setBlockTableRecord(content.objectId);
    ref->setColor(content.contentFormat.contentColor, true);
    if (ref->getGeomExtents(e) != eOk) e = ZaGeExtents3d();
    const ZaGeMatrix3d turn = ZaGeMatrix3d::rotation(content.contentFormat.rotation, ZaGeVector3d::kZAxis, block->origin());
    if (e.isValidExtents()) e.transformBy(turn);
    ref->transformBy(turn);
    if (block->hasAttributeDefinitions()) addAttributes(ref.get(), block.get(), content, turn, e);
  } catch (const ZaError&) {
    return ZaSmartPtr<ZaDbBlockReference>();
  }
  return ref;
}
}  // namespace zadb_tblock

ZaTableBlockBuilder::ZaTableBlockBuilder(const ZaDbTableContent* content, const ZaDbTableStyle* style)
    : m_content(content), m_data(content->contentImpl()), m_style(style) {}

ZaTableBlockBuilder::Levels ZaTableBlockBuilder::levelsOf(int row, int column) const {
  Levels l;
  const ZaCellData* cell = m_data->getCell(row, column);
  const ZaRowData* r = m_data->getRow(row);
  const ZaColumnData* c = m_data->getColumnData(column);
  if (cell && !cell->contents.isEmpty()) l.content = &cell->contents[0].contentFormat;
  l.records[0] = cell ? &cell->tableFormat : nullptr;
  l.records[1] = r ? &r->tableFormat : nullptr;
  l.records[2] = c ? &c->tableFormat : nullptr;
  l.records[3] = &m_data->tableFormat;
  if (!m_style) return l;
  const std::uint32_t id = m_data->cellStyleId(row, column);
  for (const ZaCellStyle& s : m_style->styleImpl()->cellStyles)
    if (std::uint32_t(s.cellStyleId) == id) l.style = &s;
  return l;
}

ZaTableEdge ZaTableBlockBuilder::edge(int row, int column, std::int32_t type) const {
  using namespace zadb_tblock;
  const Levels l = levelsOf(row, column);
  ZaTableEdge e;
  bool visibility = false, color = false, weight = false, linetype = false, lineStyle = false, spacing = false;
  for (const ZaCellStyle* s : {l.records[0], l.records[1], l.records[2], l.records[3]}) {
    const ZaTableGridLine* g = lineOf(s, type);
    if (!g || !g->isSet) continue;
    if (!visibility && (g->overrideFlags & kVisibilityBit)) e.visible = g->visibility == 0, visibility = true;
    if (!color && (g->overrideFlags & kColorBit)) e.color = g->color, color = true;
    if (!weight && (g->overrideFlags & kLineWeightBit)) e.lineWeight = g->lineWeight, weight = true;
    if (!linetype && (g->overrideFlags & kLinetypeBit)) e.linetypeId = g->linetypeId, linetype = true;
    if (!lineStyle && (g->overrideFlags & kLineStyleBit)) e.doubleLine = g->lineStyle == kDoubleLine, lineStyle = true;
    if (!spacing && (g->overrideFlags & kSpacingBit)) e.spacing = g->doubleLineSpacing, spacing = true;
  }
  if (const ZaTableGridLine* g = lineOf(l.style, type)) {
    if (!visibility) e.visible = g->visibility == 0;
    if (!color) e.color = g->color;
    if (!weight) e.lineWeight = g->lineWeight;
    if (!linetype) e.linetypeId = g->linetypeId;
    if (!lineStyle) e.doubleLine = g->lineStyle == kDoubleLine;
    if (!spacing) e.spacing = g->doubleLineSpacing;
  }
  return e;
}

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
  return l.style ? l.style->textHeight : 0.18;
}

ZaDbObjectId ZaTableBlockBuilder::textStyle(int row, int column) const {
  const Levels l = levelsOf(row, column);
  if (l.content && (l.content->propertyFlags & zadb_tblock::kTextStyle)) return l.content->textStyleId;
  for (const ZaCellStyle* s : l.records)
    if (s && (s->propertyFlags & zadb_tblock::kTextStyle)) return s->textStyleId;
  return l.style ? l.style->textStyleId : ZaDbObjectId();
}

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
  return 0.06;
}

ZaCmColor ZaTableBlockBuilder::backgroundColor(int row, int column) const {
  const Levels l = levelsOf(row, column);
  for (const ZaCellStyle* s : l.records)
    if (s && (s->propertyFlags & zadb_tblock::kBackground)) return s->backgroundColor;
  return l.style && l.style->backgroundFill ? l.style->backgroundColor : ZaCmColor(ZaCmEntityColor::kNone);
}

void ZaTableBlockBuilder::spanOf(int row, int column, int& rows, int& columns) const {
  rows = columns = 1;
  for (const ZaCellRange& m : m_data->mergedRanges)
    if (m.topRow == row && m.leftColumn == column) {
      rows = std::max(1, std::min(m.bottomRow, m_data->rows() - 1) - row + 1);
      columns = std::max(1, std::min(m.rightColumn, m_data->columns() - 1) - column + 1);
      return;
    }
}

bool ZaTableBlockBuilder::isCovered(int row, int column) const {
  for (const ZaCellRange& m : m_data->mergedRanges)
    if (row >= m.topRow && row <= m.bottomRow && column >= m.leftColumn && column <= m.rightColumn)
      return row != m.topRow || column != m.leftColumn;
  return false;
}

double ZaTableBlockBuilder::widthOf(int column, int count) const {
  double sum = 0.0;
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
  for (int c = 0; c < m_data->columns(); left += m_data->columnArray[unsigned(c)].width, ++c) {
    if (isCovered(row, c)) continue;
    int rows = 1, columns = 1;
    spanOf(row, c, rows, columns);
    const double w = widthOf(c, columns), h = heightOf(row, rows);
    const ZaCmColor background = backgroundColor(row, c);
    if (background.colorMethod() != ZaCmEntityColor::kNone) {
      ZaTableBlockItem solid;
      solid.kind = ZaTableBlockItem::kSolid;
      solid.start = ZaGePoint3d(left, top, 0);
      solid.end = ZaGePoint3d(left + w, top - h, 0);
      solid.color = background;
      solid.row = row, solid.column = c;
      out.append(solid);
    }
    const ZaCellData* cell = m_data->getCell(row, c);
    if (!cell || cell->contents.isEmpty() || addMeasured(row, c, left, top, out)) continue;
    const ZaCellContent& content = cell->contents[0];
    ZaTableBlockItem item;
    item.row = row, item.column = c;
    item.attachment = std::clamp(alignment(row, c), 1, 9);
    const double lm = margin(row, c, 2), rm = margin(row, c, 8), tm = margin(row, c, 1), bm = margin(row, c, 4);
    const int across = (item.attachment - 1) % 3, down = (item.attachment - 1) / 3;
    const double x = across == 0 ? left + lm : across == 1 ? left + w / 2 : left + w - rm;
    const double y = down == 0 ? top - tm : down == 1 ? top - h / 2 : top - h + bm;
    item.start = ZaGePoint3d(x, y, 0);
    item.color = content.contentFormat.contentColor;
    if (content.contentType == ZaCellContent::kBlock) {
      if (content.objectId.isNull()) continue;
      placeBlock(row, c, w, h, content, item);
      item.start = ZaGePoint3d(left + item.start.x, top + item.start.y, 0);
    } else {
      // A field content shows its field's text.
      item.text = content.contentType == ZaCellContent::kField ? m_content->getText(row, c, 0) : zadb_tblock::textOf(content);
      if (item.text.isEmpty()) continue;
      item.kind = ZaTableBlockItem::kText;
      item.height = textHeight(row, c);
      item.textStyleId = textStyle(row, c);
      item.width = std::max(0.0, w - lm - rm);
    }
    out.append(item);
  }
}

bool ZaTableBlockBuilder::addMeasured(int row, int column, double left, double top,
                                      ZaArray<ZaTableBlockItem>& out) const {
  if (!m_cache || row >= m_cache->rows() || column >= m_cache->columns(row)) return false;
  const ZaCellData* cell = m_data->getCell(row, column);
  const bool several = cell->contents.length() > 1;
  const bool turned = !several && cell->contents[0].contentType != ZaCellContent::kBlock &&
                      std::abs(m_content->rotation(row, column, 0)) > 1e-10;
  if (!several && !turned) return false;
  const ZaCellCalcCache& measured = m_cache->cell(row, column);
  if (!measured.hasContent || !measured.entity) return true;
  ZaTableBlockItem item;
  item.row = row, item.column = column;
  item.kind = several ? ZaTableBlockItem::kBlock : ZaTableBlockItem::kText;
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

ZaGePoint3d ZaTableBlockBuilder::insertPoint(int row, int column, double w, double h, const ZaGePoint3d& min,
                                            const ZaGePoint3d& max) const {
  const std::int32_t a = alignment(row, column);
  if (a < 1 || a > 9) return ZaGePoint3d::kOrigin;
  const int across = (a - 1) % 3, down = (a - 1) / 3;
  const double x = across == 0   ? margin(row, column, 2) - min.x
                   : across == 1 ? (w - (max.x - min.x)) / 2 - min.x
                                 : w - max.x - margin(row, column, 8);
  const double y = down == 0   ? -max.y - margin(row, column, 1)
                   : down == 1 ? -(max.y + (h - (max.y - min.y)) / 2)
                               : margin(row, column, 4) - min.y - h;
  return ZaGePoint3d(x, y, 0);
}

double ZaTableBlockBuilder::fitScale(int row, int column, double w, double h, const ZaGeExtents3d& e) const {
  // Fitted into the room the margins leave, the same on both sides.
  const double ex = e.maxPoint().x - e.minPoint().x, ey = e.maxPoint().y - e.minPoint().y;
  const double hm = 2 * margin(row, column, 2), vm = 2 * margin(row, column, 1);
  const double sx = std::abs(ex) > 1e-10 ? (w - hm) / ex : 1.0, sy = std::abs(ey) > 1e-10 ? (h - vm) / ey : 1.0;
  return std::min(sx, sy);
}

double ZaTableBlockBuilder::fitScale(int row, int column) const {
  const ZaCellData* cell = m_data->getCell(row, column);
  if (!cell || cell->contents.isEmpty() || cell->contents[0].contentType != ZaCellContent::kBlock) return 1.0;
  int rows = 1, columns = 1;
  spanOf(row, column, rows, columns);
  ZaGeExtents3d e;
  zadb_tblock::blockReference(cell->contents[0], e);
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
  const bool fit = (f.propertyFlags & zadb_tblock::kAutoScale) && (f.valueFlags & zadb_tblock::kAutoScale);
  if (fit) item.scale = fitScale(row, column, w, h, e);
  e.transformBy(ZaGeMatrix3d::scaling(item.scale));
  item.start = insertPoint(row, column, w, h, e.minPoint(), e.maxPoint());
}

namespace zadb_tblock {
ZaTableBlockItem lineItem(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaTableEdge& e) {
  ZaTableBlockItem line;
  line.start = a;
  line.end = b;
  line.color = e.color;
  line.lineWeight = e.lineWeight;
  line.linetypeId = e.linetypeId;
  return line;
}

/// Extends line `index` to b when it has the properties of `e` and ends
/// at a; else appends a line from a to b and makes `index` its index.
void extendOrAppend(ZaArray<ZaTableBlockItem>& lines, int& index, const ZaGePoint3d& a, const ZaGePoint3d& b,
                    const ZaTableEdge& e) {
  if (index >= 0) {
    ZaTableBlockItem& l = lines[unsigned(index)];
    if (samePoint(l.end, a) && l.color == e.color && l.lineWeight == e.lineWeight && l.linetypeId == e.linetypeId) {
      l.end = b;
      return;
    }
  }
  lines.append(lineItem(a, b, e));
  index = int(lines.length()) - 1;
}

// Along a row toward the last column, and from a row toward the next one.
const ZaGeVector3d kAlong(1, 0, 0), kDown(0, -1, 0);
}  // namespace zadb_tblock

bool ZaTableBlockBuilder::mergeOf(int row, int column, ZaCellRange& merge) const {
  for (const ZaCellRange& m : m_data->mergedRanges)
    if (row >= m.topRow && row <= m.bottomRow && column >= m.leftColumn && column <= m.rightColumn) {
      merge = m;
      return true;
    }
  return false;
}

bool ZaTableBlockBuilder::isDouble(int row, int column, std::int32_t type) const {
  if (row < 0 || column < 0 || row >= m_data->rows() || column >= m_data->columns()) return false;
  return edge(row, column, type).doubleLine;
}

double ZaTableBlockBuilder::half(int row, int column, std::int32_t type) const {
  return std::abs(edge(row, column, type).spacing) / 2;
}

void ZaTableBlockBuilder::trimDouble(int r, int c, std::int32_t type, ZaGePoint3d& p1, ZaGePoint3d& p2,
                                     ZaGePoint3d& p3, ZaGePoint3d& p4) const {
  using zadb_tblock::kAlong;
  using zadb_tblock::kDown;
  const int rows = m_data->rows(), columns = m_data->columns();
  // The vertical edges of a row meet a horizontal line where no merge
  // runs through them.
  const auto leftOf = [&](int row) { return isDouble(row, c, 8) && !(c > 0 && isCovered(row, c)); };
  const auto rightOf = [&](int row) { return isDouble(row, c, 32) && !(c < columns - 1 && isCovered(row, c + 1)); };
  if (type == 1 || type == 4) {
    const ZaGeVector3d v = kDown * half(r, c, type);
    p1 -= v, p2 -= v, p3 += v, p4 += v;
  }
  if (type == 1) {
    const bool a = r > 0 && leftOf(r - 1), b = r > 0 && rightOf(r - 1);
    if (a) p1 += kAlong * half(r - 1, c, 8);
    if (b) p2 -= kAlong * half(r - 1, c, 32);
    if (leftOf(r)) {
      p3 += kAlong * half(r, c, 8);
      if (!a) p1 -= kAlong * half(r, c, 8);
    } else if (a) {
      p3 -= kAlong * half(r - 1, c, 8);
    }
    if (rightOf(r)) {
      p4 -= kAlong * half(r, c, 32);
      if (!b) p2 += kAlong * half(r, c, 32);
    } else if (b) {
      p4 += kAlong * half(r - 1, c, 32);
    }
  } else if (type == 4) {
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
      // A double bottom edge takes the ends to it; otherwise they stay
      // on the grid line, where the next row's piece goes on.
      if (isDouble(r, c - 1, 4)) p2 -= kDown * half(r, c, 4);
      if (isDouble(r, c, 4)) p4 -= kDown * half(r, c, 4);
    } else if (type == 8 && r == 0) {
      if (isDouble(r, c, 1)) p1 -= kDown * k, p3 += kDown * k;
      if (isDouble(r, c, 4) && !(rows > 1 && isCovered(r + 1, c))) {
        p4 -= kDown * half(r, c, 4);
        // The table's only row: the outer line meets the outer bottom one.
        if (rows == 1) p2 += kDown * half(r, c, 4);
      }
    } else if (type == 8) {
      if (isDouble(r, c, 1) && !(merged && m.topRow != r)) {
        p3 += kDown * half(r, c, 1);
        if (!isDouble(r - 1, c, 8)) p1 -= kDown * half(r, c, 1);
      }
      if (!isDouble(r, c, 4)) return;
      if (r == rows - 1) {
        p2 += kDown * half(r, c, 4), p4 -= kDown * half(r, c, 4);
        return;
      }
      if (merged && m.bottomRow != r) return;
      p4 -= kDown * k;
      if (!isDouble(r + 1, c, 8)) p2 += kDown * k;
    } else {
      const bool oneRow = !merged || m.topRow == m.bottomRow;
      if (isDouble(r, c, 1) && (oneRow || r == m.topRow)) {
        p1 += kDown * half(r, c, 1);
        if (r == 0 || !isDouble(r - 1, c, 32)) p3 -= kDown * half(r, c, 1);
      }
      if (!isDouble(r, c, 4)) return;
      if (r == rows - 1) {
        p2 -= kDown * half(r, c, 4), p4 += kDown * half(r, c, 4);
      } else if (oneRow) {
        p2 -= kDown * half(r, c, 4);
        if (!isDouble(r + 1, c, 32)) p4 += kDown * half(r, c, 4);
      }
    }
  }
}

void ZaTableBlockBuilder::trimSingle(int r, int c, std::int32_t type, ZaGePoint3d& start, ZaGePoint3d& end) const {
  using zadb_tblock::kAlong;
  using zadb_tblock::kDown;
  const int rows = m_data->rows(), columns = m_data->columns();
  if (type == 1) {
    if (isDouble(r, c, 8))
      start += kAlong * (r > 0 ? half(r, c, 8) : -half(r, c, 8));
    else if (r > 0 && isDouble(r - 1, c, 8))
      start += kAlong * half(r - 1, c, 8);
    if (isDouble(r, c, 32))
      end -= kAlong * half(r, c, 32);
    else if (r > 0 && ((c < columns - 1 && isDouble(r, c + 1, 8)) || isDouble(r - 1, c, 32)))
      end -= kAlong * half(r - 1, c, 32);
  } else if (type == 4) {
    if (isDouble(r, c, 8)) start += kAlong * half(r, c, 8);
    if (isDouble(r, c, 32)) end -= kAlong * half(r, c, 32);
  } else if (type == 8) {
    const auto below = [&](int column) { return r == rows - 1 ? isDouble(r, column, 4) : isDouble(r + 1, column, 1); };
    bool a = isDouble(r, c, 1) || (c > 0 && isDouble(r, c - 1, 1));
    bool b = below(c) || (c > 0 && below(c - 1));
    if (a && c == 0 && r > 0) a = isDouble(r - 1, c, 8);
    if (a) start += kDown * half(r, c, 1);
    if (!b) return;
    const double t = half(r, c, 4);
    if (c == 0 && r == rows - 1) {
      end += kDown * t;
      return;
    }
    if (c == 0) b = isDouble(r + 1, c, 8);
    if (b) end -= kDown * t;
  } else if (type == 32) {
    const bool last = r == rows - 1;
    const bool a = !last && (r == 0 ? isDouble(r, c, 1) : isDouble(r - 1, c, 32) && isDouble(r, c, 1));
    const bool b = last ? isDouble(r, c, 4) : isDouble(r + 1, c, 32) && isDouble(r + 1, c, 1);
    if (a) start += kDown * half(r, c, 1);
    if (b) end += kDown * (last ? half(r, c, 4) : -half(r, c, 4));
  }
}

void ZaTableBlockBuilder::addPiece(ZaArray<ZaTableBlockItem>& lines, Run& run, int row, int column,
                                   std::int32_t trim, const ZaGePoint3d& a, const ZaGePoint3d& b,
                                   const ZaTableEdge& e) const {
  if (!e.visible) {
    run = Run();
    return;
  }
  // The cell's own edge makes the line double too where the row's or
  // column's inside line is single.
  if (e.doubleLine || isDouble(row, column, trim)) {
    ZaGePoint3d p1 = a, p2 = b, p3 = a, p4 = b;
    trimDouble(row, column, trim, p1, p2, p3, p4);
    zadb_tblock::extendOrAppend(lines, run.first, p1, p2, e);
    zadb_tblock::extendOrAppend(lines, run.second, p3, p4, e);
    run.single = -1;
    return;
  }
  ZaGePoint3d start = a, end = b;
  trimSingle(row, column, trim, start, end);
  zadb_tblock::extendOrAppend(lines, run.single, start, end, e);
  run.first = run.second = -1;
}

void ZaTableBlockBuilder::addHorizontalLines(const Part& part, ZaArray<ZaTableBlockItem>& out) const {
  const int columns = m_data->columns();
  const int n = int(part.rows.size());
  double top = part.origin.y;
  for (int i = 0; i <= n; ++i) {
    // The top line of each row, then the bottom line of the part's last.
    const bool bottom = i == n;
    const int row = part.rows[std::size_t(bottom ? n - 1 : i)];
    Run last;
    double left = part.origin.x;
    for (int c = 0; c < columns;) {
      int span = 1;
      int anchorRow = row, anchorColumn = c;
      if (bottom) {
        // The bottom edge belongs to the anchor of a merge covering it.
        for (const ZaCellRange& m : m_data->mergedRanges)
          if (row >= m.topRow && row <= m.bottomRow && c >= m.leftColumn && c <= m.rightColumn)
            anchorRow = m.topRow, anchorColumn = m.leftColumn;
      } else if (isCovered(row, c)) {
        last = Run();
        left += m_data->columnArray[unsigned(c)].width;
        ++c;
        continue;
      } else {
        int rowsSpan = 1;
        spanOf(row, c, rowsSpan, span);
      }
      const double w = widthOf(c, span);
      std::int32_t type = bottom ? 4 : 1;
      if (!bottom && i > 0 && m_data->cellStyleId(part.rows[std::size_t(i - 1)], c) == m_data->cellStyleId(row, c))
        type = 2;
      addPiece(out, last, row, c, bottom ? 4 : 1, ZaGePoint3d(left, top, 0), ZaGePoint3d(left + w, top, 0),
               edge(anchorRow, anchorColumn, type));
      left += w;
      c += span;
    }
    if (!bottom) top -= m_data->rowArray[unsigned(row)].height;
  }
}

void ZaTableBlockBuilder::addVerticalLines(const Part& part, ZaArray<ZaTableBlockItem>& out) const {
  const int columns = m_data->columns();
  // The line each column's left edge (and the right edge) may extend.
  std::vector<Run> last(std::size_t(columns) + 1);
  double top = part.origin.y;
  for (const int r : part.rows) {
    double left = part.origin.x;
    for (int c = 0; c < columns;) {
      if (isCovered(r, c)) {
        last[std::size_t(c)] = Run();
        left += m_data->columnArray[unsigned(c)].width;
        ++c;
        continue;
      }
      int span = 1, rowsSpan = 1;
      spanOf(r, c, rowsSpan, span);
      const std::int32_t type = c == 0 || m_data->cellStyleId(r, c - 1) != m_data->cellStyleId(r, c) ? 8 : 16;
      addPiece(out, last[std::size_t(c)], r, c, 8, ZaGePoint3d(left, top, 0),
               ZaGePoint3d(left, top - heightOf(r, rowsSpan), 0), edge(r, c, type));
      for (int k = c + 1; k < c + span && k < columns; ++k) last[std::size_t(k)] = Run();
      const double w = widthOf(c, span);
      // The table's right edge from the last cell of the row.
      if (c + span >= columns)
        addPiece(out, last[std::size_t(columns)], r, c, 32, ZaGePoint3d(left + w, top, 0),
                 ZaGePoint3d(left + w, top - heightOf(r, rowsSpan), 0), edge(r, c, 32));
      left += w;
      c += span;
    }
    top -= m_data->rowArray[unsigned(r)].height;
  }
}

void ZaTableBlockBuilder::setBreaks(const ZaBreakData& breaks, int topLabels, int bottomLabels) {
  m_breaks = &breaks;
  m_topLabels = std::max(0, topLabels);
  m_bottomLabels = std::max(0, bottomLabels);
}

ZaArray<ZaTableBlockBuilder::Part> ZaTableBlockBuilder::parts() const {
  ZaArray<Part> out;
  const int rows = m_data->rows();
  out.append(Part());
  const bool broken = m_breaks && !m_breaks->rowRanges.isEmpty();
  unsigned k = 0;
  for (int r = 0; r < rows; ++r) {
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
  // all vertical ones.
  ZaArray<ZaTableBlockItem> out, horizontal, vertical;
  if (m_data->rows() <= 0 || m_data->columns() <= 0) return out;
  const ZaArray<Part> all = parts();
  for (const Part& part : all) {
    double top = part.origin.y;
    for (const int r : part.rows) {
      addRowContent(r, part.origin.x, top, out);
      top -= m_data->rowArray[unsigned(r)].height;
    }
  }
  for (const Part& part : all) addHorizontalLines(part, horizontal);
  for (const Part& part : all) addVerticalLines(part, vertical);
  for (const ZaTableBlockItem& i : horizontal) out.append(i);
  for (const ZaTableBlockItem& i : vertical) out.append(i);
  return out;
}
