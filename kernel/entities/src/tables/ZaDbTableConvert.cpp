// Conversion between the table's legacy grid and its content: the content
// made from the legacy cells after a legacy record was read, and the
// legacy cells made from the content before a legacy record is written or
// after a content record was read.
#include <tuple>

#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableBlockBuilder.h"
#include "entities/tables/ZaDbTableGeometry.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tconv {
// Property bits of a format record.
constexpr std::int32_t kRotation = 0x4, kScale = 0x8, kAlignment = 0x10, kContentColor = 0x20, kTextStyle = 0x40,
                       kTextHeight = 0x80, kAutoScale = 0x100, kBackground = 0x200;
// Flow bottom to top in the table-level format's cell flags.
constexpr std::int32_t kFlowBottomToTop = 0x10000;
// The grid line type of each cell edge: top, right, bottom, left.
constexpr std::int32_t kEdgeLineType[4] = {1, 32, 4, 8};

template <class T>
bool overrideOf(const ZaCell& c, std::uint32_t key, T& out) {
  ZaTableVariant v;
  if (!c.overrides.getValue(key, v)) return false;
  const std::optional<T> held = v.as<T>();
  if (!held) return false;
  out = *held;
  return true;
}

void setProperty(ZaContentFormat& f, std::int32_t bit) {
  f.propertyFlags |= bit;
  f.hasFormatData = 1;
}

/// The checksum of a cell text: each byte of its narrow form, signed,
/// times its 1-based position.
double textChecksum(const ZaString& text) {
  double sum = 0.0;
  int position = 1;
  for (int i = 0; i < text.getLength(); ++i) {
    const wchar_t ch = text.getAt(i);
    const std::int8_t byte = std::int8_t(ch < 256 ? ch : '?');
    sum += double(byte) * position++;
  }
  return sum;
}

void setCustomDouble(ZaCellData& cell, const wchar_t* key, double value) {
  ZaValue v;
  v.set(value);
  const int index = findCustomData(cell.customDataItems, ZaString(key));
  if (index >= 0) {
    cell.customDataItems[unsigned(index)].value = v;
    return;
  }
  ZaCustomData item;
  item.key = ZaString(key);
  item.value = v;
  cell.customDataItems.append(item);
}

/// Edge `e` (0 top, 1 right, 2 bottom, 3 left) of legacy cell `c` onto the
/// grid line of edge `onto` of the content cell's format.
void copyEdgeToContent(const ZaCell& c, int e, int onto, ZaCellStyle& format) {
  ZaTableGridLine* line = format.getGridLine(kEdgeLineType[onto]);
  if (!line) return;
  ZaCmColor color;
  std::int16_t weight = 0;
  bool visible = true;
  if (overrideOf(c, 136u + unsigned(e), color)) {
    line->color = color;
    line->overrideFlags |= 8;
    line->isSet = true;
  }
  if (overrideOf(c, 140u + unsigned(e), weight)) {
    line->lineWeight = weight;
    line->overrideFlags |= 2;
    line->isSet = true;
  }
  if (overrideOf(c, 144u + unsigned(e), visible)) {
    line->visibility = visible ? 0 : 1;
    line->overrideFlags |= 0x10;
    line->isSet = true;
  }
  if (line->isSet) format.hasFormatData = 1;
}

/// The cell's own edge overrides onto the content cell's grid lines.
void copyEdgesToContent(const ZaCell& c, ZaCellStyle& format) {
  for (int e = 0; e < 4; ++e) copyEdgeToContent(c, e, e, format);
}

/// The cell's own content overrides onto the content's format.
void copyFormatToContent(const ZaCell& c, ZaCellData& cell, ZaCellContent& content) {
  ZaContentFormat& f = content.contentFormat;
  if (c.rotation != 0.0) {
    f.rotation = c.rotation;
    setProperty(f, kRotation);
  }
  ZaDbObjectId style;
  if ((c.overrideMask & 0x10) && overrideOf(c, 134, style) && !style.isNull()) {
    f.textStyleId = style;
    setProperty(f, kTextStyle);
  }
  double height = 0.0;
  if (overrideOf(c, 135, height) && height > 1e-10) {
    f.textHeight = height;
    setProperty(f, kTextHeight);
  }
  std::int16_t alignment = 0;
  if (overrideOf(c, 130, alignment)) {
    cell.tableFormat.alignment = alignment;
    setProperty(cell.tableFormat, kAlignment);
  }
  ZaCmColor color;
  bool none = false;
  if ((c.overrideMask & 0x4) && overrideOf(c, 132, color) && !(overrideOf(c, 131, none) && none)) {
    cell.tableFormat.backgroundColor = color;
    cell.tableFormat.backgroundFill = true;
    setProperty(cell.tableFormat, kBackground);
  }
  if ((c.overrideMask & 0x8) && overrideOf(c, 133, color)) {
    f.contentColor = color;
    setProperty(f, kContentColor);
  }
  copyEdgesToContent(c, cell.tableFormat);
}

/// The legacy cell's content into the content cell; the checksum of it.
double copyContent(const ZaCell& c, ZaCellData& cell) {
  if (cell.contents.isEmpty()) cell.contents.setLogicalLength(1);
  ZaCellContent& content = cell.contents[0];
  double checksum = 0.0;
  if (c.cellType == 1) {
    checksum = textChecksum(c.getText());
    content.value = c.value;
    if (!c.contentId.isNull()) {
      content.contentType = ZaCellContent::kField;
      content.objectId = c.contentId;
    } else {
      content.contentType = ZaCellContent::kValue;
      content.contentFormat.dataType = c.value.dataType();
      content.contentFormat.unitType = c.value.unitType();
      content.contentFormat.format = c.value.getFormat();
    }
  } else if (c.cellType == 2) {
    content.contentType = ZaCellContent::kBlock;
    content.objectId = c.contentId;
    if (c.autoScale) {
      content.contentFormat.valueFlags |= kAutoScale;
      setProperty(content.contentFormat, kAutoScale);
    } else if (std::abs(c.blockScale) > 1e-10) {
      content.contentFormat.scale = c.blockScale;
      setProperty(content.contentFormat, kScale);
    }
    content.attributes.clear();
    for (const ZaTableAttrDef& a : c.attrDefs) {
      if (a.attDefId.isNull()) continue;
      ZaAttrContent attr;
      attr.attDefId = a.attDefId;
      attr.value = a.text;
      attr.index = std::int32_t(content.attributes.length() + 1);
      content.attributes.append(attr);
    }
  }
  copyFormatToContent(c, cell, content);
  return checksum;
}

/// The merge the top-left cell names, replacing a different stored one.
void copyMerge(ZaDbLinkedTableDataImpl& data, const ZaCell& c, int row, int column) {
  if (c.mergedHeight <= 1 && c.mergedWidth <= 1) return;
  const ZaCellRange wanted{row, column, row + std::max(c.mergedHeight, 1) - 1, column + std::max(c.mergedWidth, 1) - 1};
  // A merge reaching outside the grid is cut to it.
  ZaCellRange cut = wanted;
  cut.bottomRow = std::min(cut.bottomRow, data.rows() - 1);
  cut.rightColumn = std::min(cut.rightColumn, data.columns() - 1);
  if (cut.bottomRow == row && cut.rightColumn == column) return;
  const ZaCellRange held = data.getMergeRange(row, column);
  if (held == cut) return;
  if (held.topRow >= 0) data.unmerge(held);
  data.merge(cut);
}

/// Whether a legacy cell holds a text, field or block. A cell covered by a
/// merge usually holds nothing; one that does keeps it in the content, where
/// an unmerge shows it again.
bool carriesContent(const ZaCell& c) {
  if (!c.contentId.isNull()) return true;
  return c.cellType == 1 && !c.getText().isEmpty();
}

const wchar_t* rowStyleName(int rowType) {
  if (rowType == 1) return L"_DATA";
  if (rowType == 4) return L"_HEADER";
  return L"_TITLE";
}
}  // namespace zadb_tconv

namespace {
ZaSmartPtr<ZaDbTableStyle> legacyStyleOf(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> style = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForRead);
  return ZaDbTableStyle::cast(style.get());
}
}  // namespace

// The overrides are found by their values, so that the answers hold while
// the override flags are being rebuilt.
bool ZaDbTableImpl::isTitleSuppressed() const {
  ZaTableVariant v;
  if (tableOverrideValues.getValue(1, v))
    if (const std::optional<bool> held = v.as<bool>()) return *held;
  const ZaSmartPtr<ZaDbTableStyle> s = legacyStyleOf(tableStyleId);
  return s ? s->isTitleSuppressed() : false;
}

bool ZaDbTableImpl::isHeaderSuppressed() const {
  // The override only marks a value that differs from the style's.
  const ZaSmartPtr<ZaDbTableStyle> s = legacyStyleOf(tableStyleId);
  const bool styled = s ? s->isHeaderSuppressed() : false;
  return tableOverrideValues.isOverrided(2) ? !styled : styled;
}

int ZaDbTableImpl::rowType(std::uint32_t row) const {
  const bool title = !isTitleSuppressed();
  if (title && row == 0) return 2;
  if (!isHeaderSuppressed() && row == (title ? 1u : 0u)) return 4;
  return 1;
}

namespace zadb_tconv {
/// A block cell's scale: auto-scaled, else its own when not zero.
void copyBlockScale(const ZaCell& c, ZaContentFormat& f) {
  if (c.autoScale) {
    f.valueFlags |= kAutoScale;
    setProperty(f, kAutoScale);
  } else {
    f.valueFlags &= ~kAutoScale;
    if (std::abs(c.blockScale) > 1e-10) {
      f.scale = c.blockScale;
      setProperty(f, kScale);
    }
  }
}
}  // namespace zadb_tconv

void ZaDbTableImpl::copyLockedMergeBorder(std::uint32_t i, std::uint32_t j, ZaCellStyle& format) const {
  using namespace zadb_tconv;
  std::uint32_t r0 = 0, r1 = 0, c0 = 0, c1 = 0;
  if (!isMergedCell(i, j, &r0, &r1, &c0, &c1)) return;
  // The border of the range, in the legacy values of its first row.
  const ZaCell* corner = getCell(r0, c0);
  const ZaCell* above = getCell(r0, j);
  if (corner && i == r0) copyEdgeToContent(*corner, 0, 0, format);
  if (corner && i == r1) copyEdgeToContent(*corner, 2, 2, format);
  if (above && j == c0) copyEdgeToContent(*above, 3, 3, format);
  if (above && j == c1) copyEdgeToContent(*above, 1, 1, format);
}

void ZaDbTableImpl::copyLockedFormat(ZaDbTable* /*table*/, ZaDbTableContent* to) {
  using namespace zadb_tconv;
  ZaDbTableContentImpl& data = *to->contentImpl();
  if (data.rows() != int(numRows) || data.columns() != int(numColumns)) return;
  for (std::uint32_t i = 0; i < numRows; ++i)
    for (std::uint32_t j = 0; j < numColumns; ++j) {
      const ZaCell* c = getCell(i, j);
      ZaCellData* cell = data.getCell(int(i), int(j));
      if (!c || !cell || to->isFormatEditable(int(i), int(j))) continue;
      const std::uint32_t state = cell->state;
      cell->state = 0;
      if (c->mergedFlag) {
        copyLockedMergeBorder(i, j, cell->tableFormat);
      } else {
        // A cell without contents takes the content-level formats nowhere:
        // its values, fields and blocks stay as they are.
        ZaCellContent scratch;
        ZaCellContent& content = cell->contents.isEmpty() ? scratch : cell->contents[0];
        copyBlockScale(*c, content.contentFormat);
        copyFormatToContent(*c, *cell, content);
        cell->tableFormat.alignment = alignment(i, j);
        setProperty(cell->tableFormat, kAlignment);
      }
      cell->state = state;
    }
}

void ZaDbTableImpl::makeContent(ZaDbTable* table) {
  using namespace zadb_tconv;
  if (!content) content = ZaSmartPtr<ZaDbTableContent>(new ZaDbTableContent, kZaRxObjAttach);
  clearCache(false);
  clearIndicatorSize();
  ZaDbTableContentImpl& data = *content->contentImpl();
  ZaDbObjectId style = tableStyleId;
  if (style.isNull() && table->database()) style = table->database()->tablestyle();
  data.tableStyleId = style;
  // The flow direction: the table's own, else its style's.
  std::int16_t flow = 0;
  ZaTableVariant v;
  if ((tableOverrideFlags & 4) && tableOverrideValues.getValue(3, v)) {
    flow = v.as<std::int16_t>().value_or(0);
  } else if (!style.isNull()) {
    ZaSmartPtr<ZaDbObject> opened = style.openObject(ZaDb::kForRead);
    if (const ZaSmartPtr<ZaDbTableStyle> s = ZaDbTableStyle::cast(opened.get())) flow = std::int16_t(s->flowDirection());
  }
  data.tableFormat.cellFlags = flow != 0 ? data.tableFormat.cellFlags | kFlowBottomToTop
                                         : data.tableFormat.cellFlags & ~kFlowBottomToTop;
  const int rows = int(numRows), columns = int(numColumns);
  if (data.rows() != rows || data.columns() != columns) {
    data.columnArray.setLogicalLength(unsigned(columns));
    data.rowArray.setLogicalLength(unsigned(rows));
    for (ZaRowData& r : data.rowArray) r.cells.setLogicalLength(unsigned(columns));
    data.mergedRanges.clear();
  }
  // The table's own cell margins: horizontal (left and right), vertical
  // (top and bottom).
  for (const auto& [key, first, second, bits] : {std::tuple{4u, 1, 3, 0x400 | 0x1000}, {5u, 0, 2, 0x800 | 0x2000}}) {
    ZaTableVariant v;
    if (!(tableOverrideFlags & (1u << (key - 1))) || !tableOverrideValues.getValue(key, v)) continue;
    const std::optional<double> m = v.as<double>();
    if (!m) continue;
    data.tableFormat.margins[first] = data.tableFormat.margins[second] = *m;
    data.tableFormat.propertyFlags |= bits;
    data.tableFormat.hasFormatData = 1;
  }
  for (int i = 0; i < rows; ++i) data.rowArray[unsigned(i)].height = i < int(rowHeights.size()) ? rowHeights[i] : 0.0;
  for (int j = 0; j < columns; ++j)
    data.columnArray[unsigned(j)].width = j < int(columnWidths.size()) ? columnWidths[j] : 0.0;
  for (int i = 0; i < rows; ++i) {
    try {
      data.setCellStyle(i, -1, ZaString(rowStyleName(rowType(std::uint32_t(i)))));
    } catch (const ZaError&) {
      // Without a table style that opens the rows keep the style they had.
    }
    for (int j = 0; j < columns; ++j) {
      const ZaCell* c = getCell(std::uint32_t(i), std::uint32_t(j));
      if (!c || (c->mergedFlag && !carriesContent(*c))) continue;
      ZaCellData& cell = *data.getCell(i, j);
      const std::uint32_t state = cell.state;
      cell.state = 0;
      setCustomDouble(cell, ZaDbFileLiterals::TableData::kCellChecksumKey, copyContent(*c, cell));
      copyMerge(data, *c, i, j);
      cell.state = state;
    }
  }
  fitBlockScales(data);
  contentStale = false;
}

void ZaDbTableImpl::fitBlockScales(ZaDbTableContentImpl& data) {
  using namespace zadb_tconv;
  ZaSmartPtr<ZaDbTableStyle> style;
  try {
    style = ZaDbTableStyle::cast(data.tableStyleId.isNull() ? nullptr : data.tableStyleId.openObject(ZaDb::kForRead).get());
  } catch (const ZaError&) {
    style = ZaSmartPtr<ZaDbTableStyle>();
  }
  const ZaTableBlockBuilder layout(content.get(), style.get());
  for (int i = 0; i < data.rows(); ++i)
    for (int j = 0; j < data.columns(); ++j) {
      const ZaCell* c = getCell(std::uint32_t(i), std::uint32_t(j));
      ZaCellData& cell = *data.getCell(i, j);
      if (!c || c->mergedFlag || c->cellType != 2 || !c->autoScale || cell.contents.isEmpty()) continue;
      ZaContentFormat& f = cell.contents[0].contentFormat;
      f.scale = layout.fitScale(i, j);
      setProperty(f, kScale);
    }
}

namespace zadb_tconv {
/// The content's first content into the legacy cell.
void copyToCell(const ZaCellData& cell, ZaCell& c) {
  if (cell.contents.isEmpty()) return;
  const ZaCellContent& content = cell.contents[0];
  const ZaContentFormat& f = content.contentFormat;
  if (f.propertyFlags & kRotation) c.rotation = f.rotation;
  if (content.contentType == ZaCellContent::kBlock) {
    if (content.objectId.isNull()) return;
    c.cellType = 2;
    c.contentId = content.objectId;
    c.autoScale = (f.valueFlags & kAutoScale) != 0;
    c.blockScale = f.scale;
    for (const ZaAttrContent& a : content.attributes) {
      ZaTableAttrDef def;
      def.attDefId = a.attDefId;
      def.index = std::int16_t(a.index);
      def.text = a.value;
      c.attrDefs.append(def);
    }
    return;
  }
  c.cellType = 1;
  if (content.value.isValid()) c.value = content.value;
  if (content.contentType == ZaCellContent::kField) c.contentId = content.objectId;
  if (f.propertyFlags & kTextStyle) c.overrides.setValue(134, f.textStyleId);
  if (f.propertyFlags & kTextHeight) c.overrides.setValue(135, f.textHeight);
  if (f.propertyFlags & kContentColor) c.overrides.setValue(133, f.contentColor);
  if (cell.tableFormat.propertyFlags & kAlignment) c.overrides.setValue(130, std::int16_t(cell.tableFormat.alignment));
  if (cell.tableFormat.propertyFlags & kBackground) c.overrides.setValue(132, cell.tableFormat.backgroundColor);
}

/// Bits of the override keys a cell holds, keys 130 to 147 and 148.
std::uint32_t maskOf(const ZaCell& c) {
  std::uint32_t mask = 0;
  for (const ZaPropertyValuePair& p : c.overrides.pairs())
    if (p.key >= 130 && p.key <= 148) mask |= 1u << (p.key - 130);
  return mask;
}
}  // namespace zadb_tconv

void ZaDbTableImpl::keepSuppression(bool titleSuppressed, bool headerSuppressed) {
  const ZaSmartPtr<ZaDbTableStyle> s = legacyStyleOf(tableStyleId);
  const bool styleTitle = s ? s->isTitleSuppressed() : false, styleHeader = s ? s->isHeaderSuppressed() : false;
  // Each override is kept only where the table differs from its style;
  // the header's marks the difference alone.
  for (auto [key, differs, value] : {std::tuple{1u, titleSuppressed != styleTitle, titleSuppressed},
                                     std::tuple{2u, headerSuppressed != styleHeader, true}}) {
    if (differs) {
      tableOverrideValues.setValue(key, value);
      tableOverrideFlags |= 1u << (key - 1);
    } else {
      tableOverrideValues.removeValue(key);
      tableOverrideFlags &= ~(1u << (key - 1));
    }
  }
}

void ZaDbTableImpl::setFromContent(const ZaDbTableContent* from) {
  using namespace zadb_tconv;
  if (!from) return;
  clearCache(false);
  const ZaDbTableContentImpl& data = *from->contentImpl();
  if (data.rows() == 0 || data.columns() == 0) return;
  numRows = std::uint32_t(data.rows());
  numColumns = std::uint32_t(data.columns());
  cells.clear();
  cells.resize(int(numRows));
  for (ZaArray<ZaCell>& row : cells) row.resize(int(numColumns));
  rowHeights.resize(int(numRows));
  columnWidths.resize(int(numColumns));
  if (!data.tableStyleId.isNull()) tableStyleId = data.tableStyleId;
  // Title and header rows by the cell styles of the first rows.
  ZaString first, second;
  try {
    first = data.cellStyle(0, -1, false);
    if (numRows > 1) second = data.cellStyle(1, -1, false);
  } catch (const ZaError&) {
  }
  if (!first.isEmpty()) {
    const bool title = first == ZaString(L"_TITLE");
    const bool header = title ? numRows > 1 && second == ZaString(L"_HEADER") : first == ZaString(L"_HEADER");
    keepSuppression(!title, !header && (title ? numRows > 1 : true));
  }
  const bool bottomToTop = (data.tableFormat.cellFlags & kFlowBottomToTop) != 0;
  tableValueFlags = 6 | (isTitleSuppressed() ? 0x20 : 0) | (bottomToTop ? 0 : 0x10);
  for (std::uint32_t i = 0; i < numRows; ++i) rowHeights[i] = data.rowArray[i].height;
  for (std::uint32_t j = 0; j < numColumns; ++j) columnWidths[j] = data.columnArray[j].width;
  for (std::uint32_t r = 0; r < numRows; ++r)
    for (std::uint32_t c = 0; c < numColumns; ++c) {
      const ZaCellData* cell = data.getCell(int(r), int(c));
      if (cell) copyToCell(*cell, cells[r][c]);
    }
  for (const ZaCellRange& m : data.mergedRanges) {
    if (m.topRow < 0 || m.leftColumn < 0 || m.bottomRow < m.topRow || m.rightColumn < m.leftColumn) continue;
    if (std::uint32_t(m.bottomRow) >= numRows || std::uint32_t(m.rightColumn) >= numColumns) continue;
    for (int r = m.topRow; r <= m.bottomRow; ++r)
      for (int c = m.leftColumn; c <= m.rightColumn; ++c) cells[r][c].mergedFlag = r != m.topRow || c != m.leftColumn;
    ZaCell& topLeft = cells[m.topRow][m.leftColumn];
    topLeft.mergedWidth = m.rightColumn - m.leftColumn + 1;
    topLeft.mergedHeight = m.bottomRow - m.topRow + 1;
  }
  for (ZaArray<ZaCell>& row : cells)
    for (ZaCell& cell : row) cell.overrideMask = maskOf(cell);
}

void ZaDbTableImpl::makeTableGeometryData(ZaDbTable* table) {
  if (!geometryId.isNull() || !table->database() || !ZaDbTableGeometry::desc()) return;
  ZaSmartPtr<ZaDbTableGeometry> geometry = ZaDbTableGeometry::createObject();
  ZaDbTableGeometryImpl* g = geometry->geometryImpl();
  g->numRows = std::int32_t(numRows);
  g->numColumns = std::int32_t(numColumns);
  g->resizeGrid();
  table->database()->addZaDbObject(geometry.get());
  geometryId = geometry->objectId();
}

ZaSmartPtr<ZaDbTableContent> ZaDbTable::content() const {
  assertReadEnabled();
  ZaDbTableImpl* t = tableImpl();
  if (t->contentStale) t->makeContent(const_cast<ZaDbTable*>(this));
  return t->content;
}

const ZaBreakData& ZaDbTable::breakData() const {
  assertReadEnabled();
  return tableImpl()->breakData;
}
