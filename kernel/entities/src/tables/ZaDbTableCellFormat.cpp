// Writing the format records and grid lines of a table content for the
// table entity's cell interface.
#include "tables/ZaDbTableCellFormat.h"

#include <climits>

#include "runtime/rx/ZaError.h"

namespace zadb_tcellfmt {
namespace {
// Property bits of a format record.
constexpr std::int32_t kRotation = 0x4, kScale = 0x8, kAlignment = 0x10, kContentColor = 0x20, kTextStyle = 0x40,
                       kTextHeight = 0x80, kAutoScale = 0x100, kBackground = 0x200, kContentLayout = 0x4000,
                       kMergeAll = 0x8000;
// Property bits of a grid line.
constexpr std::int32_t kLineStyle = 1, kLineWeight = 2, kLinetype = 4, kColor = 8, kVisibility = 0x10, kSpacing = 0x20;

void mark(ZaCellStyle& f, std::int32_t bit) {
  f.propertyFlags |= bit;
  f.overrideFlags |= bit;
  f.hasFormatData = 1;
}

/// The record of a row, column or the table level.
ZaCellStyle& levelRecord(ZaDbTableContent* c, int row, int column) {
  ZaCellStyle* f = c->contentImpl()->getStyleData(row, column, 0);
  if (!f) throw ZaError(eInvalidInput);
  return *f;
}

/// The cell's own record, which must be format-editable.
ZaCellData& editableCell(ZaDbTableContent* c, int row, int column) {
  ZaDbTableContentImpl* d = c->contentImpl();
  ZaCellData* cell = d->getCell(row, column);
  if (!cell) throw ZaError(eInvalidInput);
  if (!d->isFormatEditable(row, column, true)) throw ZaError(eIsWriteProtected);
  return *cell;
}

/// The record a content-level setter writes: the level's, the cell's own
/// (content -1) or the content's, content 0 made on an empty cell.
ZaCellStyle& contentRecord(ZaDbTableContent* c, int row, int column, int content) {
  if (row == -1 || column == -1) return levelRecord(c, row, column);
  ZaCellData& cell = editableCell(c, row, column);
  if (content < 0) return cell.tableFormat;
  if (cell.contents.isEmpty()) cell.contents.append(ZaCellContent());
  if (unsigned(content) >= cell.contents.length()) throw ZaError(eInvalidInput);
  return cell.contents[unsigned(content)].contentFormat;
}

/// The record of a cell or level without content level.
ZaCellStyle& cellRecord(ZaDbTableContent* c, int row, int column) {
  if (row == -1 || column == -1) return levelRecord(c, row, column);
  return editableCell(c, row, column).tableFormat;
}

template <typename Set>
void setLines(ZaDbTableContent* c, int row, int column, std::int32_t lines, std::int32_t bit, Set set) {
  c->assertWriteEnabled();
  ZaDbTableContentImpl* d = c->contentImpl();
  ZaCellStyle* f = d->getStyleData(row, column, -1);
  if (!f) throw ZaError(eInvalidInput);
  for (std::int32_t type = 1; type <= 32; type <<= 1) {
    if ((lines & type) == 0) continue;
    ZaTableGridLine* g = d->getGridLine(row, column, type);
    if (!g) continue;
    g->gridLineType = type;
    set(*g);
    g->overrideFlags |= bit;
    g->isSet = true;
    f->hasFormatData = 1;
    if (type == 2 || type == 16) continue;
    int r = row, col = column;
    ZaTableGridLine* across = d->getAdjoiningLine(r, col, type);
    if (across && (across->overrideFlags & bit)) set(*across);
  }
}
/// Every character of the text is one of `allowed`; an empty text is.
bool preValidate(const ZaString& text, const wchar_t* allowed) {
  const ZaString set(allowed);
  for (int i = 0; i < text.getLength(); ++i)
    if (set.find(text.getAt(i)) < 0) return false;
  return true;
}
}  // namespace

int checkedIndex(std::uint32_t index) {
  if (index > std::uint32_t(INT32_MAX)) throw ZaError(eInvalidInput);
  return int(index);
}

bool parseTypedText(const ZaString& text, ZaValue::DataType current, ZaValue& out) {
  if (current != ZaValue::kUnknown && current != ZaValue::kGeneral) {
    out = ZaValue(text);
    return out.convertTo(current, ZaValue::kUnitless);
  }
  static constexpr ZaValue::DataType kTypes[] = {
      ZaValue::k3dPoint,  ZaValue::kPoint,        ZaValue::kLong,         ZaValue::kDouble,  ZaValue::kDate,
      ZaValue::kObjectId, ZaValue::DataType(128), ZaValue::DataType(256), ZaValue::kGeneral, ZaValue::kOpaque};
  for (ZaValue::DataType type : kTypes) {
    if (type == ZaValue::kLong && !preValidate(text, L"-+0123456789")) continue;
    out = ZaValue(text);
    if (out.convertTo(type, ZaValue::kUnitless)) return true;
  }
  return false;
}

void setAlignment(ZaDbTableContent* c, int row, int column, std::int32_t alignment) {
  c->assertWriteEnabled();
  ZaCellStyle& f = cellRecord(c, row, column);
  f.alignment = alignment;
  mark(f, kAlignment);
}

void setBackgroundColor(ZaDbTableContent* c, int row, int column, const ZaCmColor& color) {
  c->assertWriteEnabled();
  ZaCellStyle& f = cellRecord(c, row, column);
  f.backgroundColor = color;
  f.backgroundFill = color.colorMethod() != ZaCmEntityColor::kNone;
  mark(f, kBackground);
}

void setContentColor(ZaDbTableContent* c, int row, int column, int content, const ZaCmColor& color) {
  c->assertWriteEnabled();
  ZaCellStyle& f = contentRecord(c, row, column, content);
  f.contentColor = color;
  mark(f, kContentColor);
}

void setTextStyle(ZaDbTableContent* c, int row, int column, int content, const ZaDbObjectId& id) {
  if (id.isNull() || !id.isValid()) throw ZaError(eInvalidInput);
  c->assertWriteEnabled();
  ZaCellStyle& f = contentRecord(c, row, column, content);
  f.textStyleId = id;
  mark(f, kTextStyle);
}

void setTextHeight(ZaDbTableContent* c, int row, int column, int content, double height) {
  if (!(height > 0.0)) throw ZaError(eInvalidInput);
  c->assertWriteEnabled();
  ZaCellStyle& f = contentRecord(c, row, column, content);
  f.textHeight = height;
  mark(f, kTextHeight);
}

void setRotation(ZaDbTableContent* c, int row, int column, int content, double angle) {
  c->assertWriteEnabled();
  ZaCellStyle& f = contentRecord(c, row, column, content);
  f.rotation = angle;
  mark(f, kRotation);
}

void setScale(ZaDbTableContent* c, int row, int column, int content, double scale) {
  c->assertWriteEnabled();
  ZaCellStyle& f = contentRecord(c, row, column, content);
  f.scale = scale;
  mark(f, kScale);
}

void setAutoScale(ZaDbTableContent* c, int row, int column, int content, bool autoScale) {
  c->assertWriteEnabled();
  ZaCellStyle& f = contentRecord(c, row, column, content);
  f.propertyFlags |= kAutoScale;
  f.valueFlags = autoScale ? f.valueFlags | kAutoScale : f.valueFlags & ~kAutoScale;
}

void setEmptyBlock(ZaDbTableContent* c, int row, int column, unsigned content) {
  c->assertWriteEnabled();
  ZaCellData* cell = c->contentImpl()->getCell(row, column);
  if (!cell || content >= cell->contents.length()) throw ZaError(eInvalidInput);
  ZaCellContent& k = cell->contents[content];
  k.contentType = ZaCellContent::kBlock;
  k.objectId = ZaDbObjectId();
  k.value = ZaValue();
  k.attributes.clear();
}

void setMargin(ZaDbTableContent* c, int row, int column, std::int32_t margins, double value) {
  static constexpr std::int32_t kFlags[6] = {0x800, 0x400, 0x2000, 0x1000, 0x20000, 0x40000};
  c->assertWriteEnabled();
  ZaCellStyle* f = c->contentImpl()->getStyleData(row, column, -1);
  if (!f) throw ZaError(eInvalidInput);
  for (int i = 0; i < 6; ++i) {
    if ((margins & (1 << i)) == 0) continue;
    f->margins[i] = value;
    f->overrideFlags |= kFlags[i];
  }
  f->hasFormatData = f->hasMargins = 1;
}

void setContentLayout(ZaDbTableContent* c, int row, int column, std::int32_t layout) {
  c->assertWriteEnabled();
  ZaCellData* cell = c->contentImpl()->getCell(row, column);
  if (!cell) throw ZaError(eInvalidInput);
  if (!c->isFormatEditable(row, column)) throw ZaError(eIsWriteProtected);
  cell->tableFormat.overrideFlags = layout == 1 ? cell->tableFormat.overrideFlags & ~kContentLayout
                                                : cell->tableFormat.overrideFlags | kContentLayout;
  cell->tableFormat.contentLayout = layout;
}

bool isMergeAllEnabled(const ZaDbTableContent* c, int row, int column) {
  const ZaCellStyle* f = c->contentImpl()->getStyleData(row, column, -1);
  return f && (f->cellFlags & kMergeAll) != 0;
}

void setMergeAll(ZaDbTableContent* c, int row, int column, bool enable) {
  ZaCellStyle* f = c->contentImpl()->getStyleData(row, column, -1);
  if (!f) throw ZaError(eInvalidInput);
  f->cellFlags = enable ? f->cellFlags | kMergeAll : f->cellFlags & ~kMergeAll;
  f->overrideFlags |= kMergeAll;
  f->hasFormatData = 1;
}

void setOverride(ZaDbTableContent* c, int row, int column, int content, std::int32_t properties) {
  c->assertWriteEnabled();
  if (ZaCellStyle* f = c->contentImpl()->getStyleData(row, column, content)) f->overrideFlags |= properties;
}

void setGridOverride(ZaDbTableContent* c, int row, int column, std::int32_t lines, std::int32_t properties) {
  c->assertWriteEnabled();
  for (std::int32_t type = 1; type <= 32; type <<= 1) {
    ZaTableGridLine* g = c->contentImpl()->getGridLine(row, column, type);
    if (!g) return;
    if ((lines & type) == 0) continue;
    g->overrideFlags |= properties;
    g->isSet = true;
  }
}

void removeAllOverrides(ZaDbTableContent* c, int row, int column) {
  if (!c) return;
  c->assertWriteEnabled();
  ZaDbTableContentImpl* d = c->contentImpl();
  ZaCellStyle* f = d->getStyleData(row, column, 0);
  if (!f) return;
  f->overrideFlags = f->propertyFlags = 0;
  ZaCellStyle* own = d->getStyleData(row, column, -1);
  for (ZaTableGridLine& g : own->gridLines) {
    g.overrideFlags = 0;
    g.isSet = false;
  }
  ZaCellData* cell = row == -1 || column == -1 ? nullptr : d->getCell(row, column);
  if (!cell) return;
  cell->tableFormat.overrideFlags = cell->tableFormat.propertyFlags = 0;
  for (ZaCellContent& k : cell->contents) k.contentFormat.overrideFlags = k.contentFormat.propertyFlags = 0;
}

void setGridColor(ZaDbTableContent* c, int row, int column, std::int32_t lines, const ZaCmColor& color) {
  setLines(c, row, column, lines, kColor, [&](ZaTableGridLine& g) { g.color = color; });
}
void setGridVisibility(ZaDbTableContent* c, int row, int column, std::int32_t lines, std::int32_t visibility) {
  setLines(c, row, column, lines, kVisibility, [&](ZaTableGridLine& g) { g.visibility = visibility; });
}
void setGridLineWeight(ZaDbTableContent* c, int row, int column, std::int32_t lines, std::int32_t weight) {
  setLines(c, row, column, lines, kLineWeight, [&](ZaTableGridLine& g) { g.lineWeight = weight; });
}
void setGridLineStyle(ZaDbTableContent* c, int row, int column, std::int32_t lines, std::int32_t style) {
  setLines(c, row, column, lines, kLineStyle, [&](ZaTableGridLine& g) { g.lineStyle = style; });
}
void setGridLinetype(ZaDbTableContent* c, int row, int column, std::int32_t lines, const ZaDbObjectId& id) {
  setLines(c, row, column, lines, kLinetype, [&](ZaTableGridLine& g) { g.linetypeId = id; });
}
void setGridDoubleLineSpacing(ZaDbTableContent* c, int row, int column, std::int32_t lines, double spacing) {
  setLines(c, row, column, lines, kSpacing, [&](ZaTableGridLine& g) { g.doubleLineSpacing = spacing; });
}

void setGridProperty(ZaDbTableContent* c, int row, int column, std::int32_t lines, const ZaGridProperty& p) {
  c->assertWriteEnabled();
  ZaDbTableContentImpl* d = c->contentImpl();
  ZaCellStyle* f = d->getStyleData(row, column, -1);
  if (!f) throw ZaError(eInvalidInput);
  const std::int32_t mask = p.propertyMask;
  for (std::int32_t type = 1; type <= 32; type <<= 1) {
    ZaTableGridLine* g = (lines & type) ? d->getGridLine(row, column, type) : nullptr;
    if (!g) continue;
    if (mask & kLineStyle) g->lineStyle = p.lineStyle;
    if (mask & kLineWeight) g->lineWeight = p.lineWeight;
    if (mask & kLinetype) g->linetypeId = p.linetypeId;
    if (mask & kColor) g->color = p.color;
    if (mask & kVisibility) g->visibility = p.visibility;
    if (mask & kSpacing) g->doubleLineSpacing = p.doubleLineSpacing;
    g->gridLineType = type;
    g->overrideFlags |= mask;
    g->isSet = true;
    f->hasFormatData = 1;
  }
}
void setGridProperty(ZaDbTableContent* c, const ZaCellRange& range, std::int32_t lines,
                     const ZaGridProperty& property) {
  const ZaDbTableContentImpl* d = c->contentImpl();
  const ZaCellRange& g = range;
  if (g.topRow < 0 || g.leftColumn < 0 || g.bottomRow < g.topRow || g.rightColumn < g.leftColumn ||
      g.bottomRow >= d->rows() || g.rightColumn >= d->columns())
    throw ZaError(eInvalidInput);
  if (property.propertyMask & kVisibility) {
    ZaGridProperty visibility = property;
    visibility.propertyMask = kVisibility;
    for (int r = g.topRow; r <= g.bottomRow; ++r)
      for (int col = g.leftColumn; col <= g.rightColumn; ++col) setGridProperty(c, r, col, 0x2D, visibility);
  }
  ZaGridProperty rest = property;
  rest.propertyMask &= ~kVisibility;
  if (rest.propertyMask == 0) return;
  for (int r = g.topRow; r <= g.bottomRow; ++r) {
    if (lines & 8) setGridProperty(c, r, g.leftColumn, 8, rest);
    if (lines & 32) setGridProperty(c, r, g.rightColumn, 32, rest);
    for (int col = g.leftColumn; (lines & 16) && col <= g.rightColumn; ++col) {
      if (col != g.rightColumn) setGridProperty(c, r, col, 32, rest);
      if (col != g.leftColumn) setGridProperty(c, r, col, 8, rest);
    }
  }
  for (int col = g.leftColumn; col <= g.rightColumn; ++col) {
    if (lines & 1) setGridProperty(c, g.topRow, col, 1, rest);
    if (lines & 4) setGridProperty(c, g.bottomRow, col, 4, rest);
    for (int r = g.topRow; (lines & 2) && r <= g.bottomRow; ++r) {
      if (r != g.topRow) setGridProperty(c, r, col, 1, rest);
      if (r != g.bottomRow) setGridProperty(c, r, col, 4, rest);
    }
  }
}
}  // namespace zadb_tcellfmt
