// The table-wide properties: sizes, direction, flow, margins, the title
// and header rows and the formats of each kind of row, read and written on
// the table's content. The kind of a row is the name of its row style.
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaDbStub.h"
#include "entities/tables/ZaDbTable.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tprops {
// Row kinds.
constexpr int kDataRow = 1, kTitleRow = 2, kHeaderRow = 4;
// The flow direction in the table-level format.
constexpr std::int32_t kFlow = 0x10000;

ZaString rowStyle(const ZaDbTableContent* c, int row) {
  return row >= 0 && row < c->contentImpl()->rows() ? c->cellStyle(row, -1) : ZaString();
}

void setRowStyle(ZaDbTableContent* c, int row, const wchar_t* name) {
  if (row >= 0 && row < c->contentImpl()->rows()) c->setCellStyle(row, -1, name);
}

/// The margins of `which` (two margin bits) of the table-level format.
void setTableMargins(ZaDbTableContentImpl* d, int first, int second, std::int32_t bits, double value) {
  d->tableFormat.margins[first] = d->tableFormat.margins[second] = value;
  d->tableFormat.overrideFlags |= bits;
  d->tableFormat.propertyFlags |= bits;
  d->tableFormat.hasMargins = 1;
  d->tableFormat.hasFormatData = 1;
}

// Property bits of a row-level format record, and a grid line's weight bit.
constexpr std::int32_t kAlignment = 0x10, kContentColor = 0x20, kTextStyle = 0x40, kTextHeight = 0x80,
                       kBackground = 0x200, kLineWeight = 2;

/// The rows a set of row kinds names: the title row, the header row, then
/// every "_DATA" row from the first one on.
ZaArray<int> rowsOfKinds(const ZaDbTableContent* c, std::uint32_t rowTypes) {
  ZaArray<int> rows;
  const int title = ZaDbTableImpl::getTitleRow(c), header = ZaDbTableImpl::getHeaderRow(c);
  if ((rowTypes & kTitleRow) && title >= 0) rows.append(title);
  if ((rowTypes & kHeaderRow) && header >= 0) rows.append(header);
  if (rowTypes & kDataRow) {
    const ZaString data(ZaDbFileLiterals::kCellStyleData);
    const int first = ZaDbTableImpl::getDataRow(c);
    for (int r = first; first >= 0 && r < c->contentImpl()->rows(); ++r)
      if (rowStyle(c, r) == data) rows.append(r);
  }
  return rows;
}

/// `set` applied to the row-level format of every row of the kinds, each
/// marked as setting `bit` (0: the record is only marked as holding data).
template <typename F>
void setRowFormats(ZaDbTableContent* c, std::uint32_t rowTypes, std::int32_t bit, F set) {
  ZaDbTableContentImpl* d = c->contentImpl();
  for (int row : rowsOfKinds(c, rowTypes)) {
    ZaCellStyle* f = d->getStyleData(row, -1, 0);
    if (!f) continue;
    set(*f);
    f->overrideFlags |= bit;
    f->propertyFlags |= bit;
    f->hasFormatData = 1;
  }
}

/// The style's mark that its tables follow a change of it; other objects
/// are passed over.
void setModifiedForRecompute(const ZaDbObject* object, bool value) {
  if (const ZaSmartPtr<ZaDbTableStyle> style = ZaDbTableStyle::cast(object)) style->styleImpl()->modifiedForRecompute = value;
}

/// The style's persistent reactor on the table added or removed; a style
/// that does not open is passed over. The tables on the style hear of the
/// change, but with the recompute mark off they keep their blocks; the mark
/// comes back once the style is closed again.
void moveReactor(const ZaDbObjectId& styleId, const ZaDbObjectId& tableId, bool add) {
  if (styleId.isNull()) return;
  {
    ZaSmartPtr<ZaDbObject> style;
    if (styleId.openObject(style, ZaDb::kForWrite) != eOk || !style) return;
    if (add)
      style->addPersistentReactor(tableId);
    else
      style->removePersistentReactor(tableId);
    setModifiedForRecompute(style.get(), false);
  }
  ZaSmartPtr<ZaDbObject> style;
  if (styleId.openObject(style, ZaDb::kForRead) == eOk) setModifiedForRecompute(style.get(), true);
}

/// The table style tells the tables that use it about its changes: a table
/// coming into the drawing (or back) joins its reactors and keeps its block
/// from the purge of unreferenced anonymous blocks, one erased leaves them.
void keepStyleReactor(const ZaDbTable* table) {
  if (table->objectId().isNull()) return;
  if (!table->isErased() && (table->isNewObject() || table->isEraseStatusToggled())) {
    const ZaDbObjectId block = table->blockTableRecord();
    if (!block.isNull()) static_cast<ZaDbStub*>(block)->setFlag(ZaDbStub::kStubHardReferenced, true);
    moveReactor(table->tableStyle(), table->objectId(), true);
  } else if (table->isErased() && table->isEraseStatusToggled()) {
    moveReactor(table->tableStyle(), table->objectId(), false);
  }
}

/// Whether the close comes from a load, an undo or an id exchange, which
/// leave the table as it was read.
bool closesQuietly(const ZaDbTable* table, const ZaDbTableImpl* t) {
  const ZaDbDatabase* db = table->database();
  return (db && db->isDatabaseLoading()) || t->hasFlag(ZaDbObjectImpl::kUndoing) ||
         t->hasFlag(ZaDbObjectImpl::kIdsInFlux);
}

/// A new table drops the block it may have been given (unless it is a
/// clone's), takes the drawing's table style when it has none, and at its
/// first close styles its rows and merges an empty title row.
void closeNewObject(ZaDbTable* table, ZaDbTableImpl* t) {
  if (!t->hasClonedBlock()) table->setBlockTableRecord(ZaDbObjectId());
  ZaDbDatabase* db = table->database();
  if (table->tableStyle().isNull() && db) t->setDefaultTableStyle(db);
  if (t->isNewTable()) ZaDbTableImpl::subCloseNewTable(table);
  t->layoutChanged = true;
  // Kept through the closes of an id exchange for this first one.
  t->setHasClonedBlock(false);
}

/// A table whose layout changed (an edit, a transform, a change of its
/// style) rebuilds its legacy grid, which older saves and DXF files carry,
/// and its block; unless regeneration is suppressed. A close after an open
/// for write that changed nothing keeps the block the drawing holds: the
/// export's field evaluation opens tables so.
void rebuildChanged(ZaDbTable* table, ZaDbTableImpl* t) {
  if (!t->layoutChanged) return;
  if (t->isSuppressRegenarate()) return;
  t->layoutChanged = false;
  try {
    t->setFromContent(table->content().get());
    table->recomputeTableBlock(false);
    t->clearIndicatorSize();
  } catch (const ZaError&) {
    // The table keeps the block it had; a later change rebuilds it.
  }
}
}  // namespace zadb_tprops

void ZaDbTable::setTableStyle(const ZaDbObjectId& id) {
  if (!id.isValid()) throw ZaError(eInvalidInput);
  // Also for a new table: one given a style twice leaves no stale reactor
  // on the first.
  zadb_tprops::moveReactor(tableStyle(), objectId(), false);
  zadb_tprops::moveReactor(id, objectId(), true);
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  tableImpl()->clearCache(false);
  content()->setTableStyleId(id);
}

void ZaDbTable::setNumRows(std::uint32_t rows) {
  assertWriteEnabled();
  if (rows == 0) throw ZaError(eInvalidInput);
  setSize(rows, std::uint32_t(content()->contentImpl()->columns()));
}

void ZaDbTable::setNumColumns(std::uint32_t columns) {
  assertWriteEnabled();
  if (columns == 0) throw ZaError(eInvalidInput);
  setSize(std::uint32_t(content()->contentImpl()->rows()), columns);
}

void ZaDbTable::setSize(std::uint32_t rows, std::uint32_t columns) {
  // A zero count is refused before the open state is looked at.
  if (rows == 0 || columns == 0 || rows > ZaDbTable::kMaxCells || columns > ZaDbTable::kMaxCells)
    throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaDbTableImpl* t = tableImpl();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  c->setSize(int(rows), int(columns));
  t->numRows = std::uint32_t(c->contentImpl()->rows());
  t->numColumns = std::uint32_t(c->contentImpl()->columns());
  t->layoutChanged = true;
  t->clearCache(false);
}

void ZaDbTable::setAlignment(std::int32_t alignment, std::uint32_t rowTypes) {
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  tableImpl()->clearCache(false);
  zadb_tprops::setRowFormats(content().get(), rowTypes, zadb_tprops::kAlignment,
                             [&](ZaCellStyle& f) { f.alignment = alignment; });
}

void ZaDbTable::setBackgroundColorNone(bool none, std::uint32_t rowTypes) {
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  const ZaSmartPtr<ZaDbTableContent> c = content();
  for (int row : zadb_tprops::rowsOfKinds(c.get(), rowTypes)) {
    ZaCmColor color = c->backgroundColor(row, -1);
    if (none) color.setColorMethod(ZaCmEntityColor::kNone);
    ZaCellStyle* f = c->contentImpl()->getStyleData(row, -1, 0);
    if (!f) continue;
    f->backgroundColor = color;
    f->backgroundFill = color.colorMethod() != ZaCmEntityColor::kNone;
    f->overrideFlags |= zadb_tprops::kBackground;
    f->propertyFlags |= zadb_tprops::kBackground;
    f->hasFormatData = 1;
  }
}

void ZaDbTable::setBackgroundColor(const ZaCmColor& color, std::uint32_t rowTypes) {
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  zadb_tprops::setRowFormats(content().get(), rowTypes, zadb_tprops::kBackground, [&](ZaCellStyle& f) {
    f.backgroundColor = color;
    f.backgroundFill = color.colorMethod() != ZaCmEntityColor::kNone;
  });
}

void ZaDbTable::setContentColor(const ZaCmColor& color, std::uint32_t rowTypes) {
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  zadb_tprops::setRowFormats(content().get(), rowTypes, zadb_tprops::kContentColor,
                             [&](ZaCellStyle& f) { f.contentColor = color; });
}

void ZaDbTable::setTextStyle(const ZaDbObjectId& id, std::uint32_t rowTypes) {
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  tableImpl()->clearCache(false);
  zadb_tprops::setRowFormats(content().get(), rowTypes, zadb_tprops::kTextStyle,
                             [&](ZaCellStyle& f) { f.textStyleId = id; });
}

void ZaDbTable::setTextHeight(double height, std::uint32_t rowTypes) {
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  tableImpl()->clearCache(false);
  zadb_tprops::setRowFormats(content().get(), rowTypes, zadb_tprops::kTextHeight,
                             [&](ZaCellStyle& f) { f.textHeight = height; });
}

void ZaDbTable::setGridLineWeight(std::int32_t weight, std::uint32_t gridLineTypes, std::uint32_t rowTypes) {
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  zadb_tprops::setRowFormats(content().get(), rowTypes, 0, [&](ZaCellStyle& f) {
    for (int i = 0; i < 6; ++i) {
      if ((gridLineTypes & (1u << i)) == 0) continue;
      ZaTableGridLine& g = f.gridLines[i];
      g.gridLineType = 1 << i;
      g.lineWeight = weight;
      g.overrideFlags |= zadb_tprops::kLineWeight;
      g.isSet = true;
    }
  });
}

void ZaDbTable::subClose() {
  ZaDbTableImpl* t = tableImpl();
  if (!zadb_tprops::closesQuietly(this, t)) {
    if (isWriteEnabled() && !isErased()) {
      if (isNewObject()) zadb_tprops::closeNewObject(this, t);
      zadb_tprops::rebuildChanged(this, t);
    }
    zadb_tprops::keepStyleReactor(this);
  }
  try {
    t->enterPendingLinkTargets(this);
  } catch (const ZaError&) {
    // A link that does not open for write keeps the table off its list.
  }
  t->setIsDragging(false);
  t->setIsNewTable(false);
  ZaDbBlockReference::subClose();
}

int ZaDbTableImpl::getTitleRow(const ZaDbTableContent* content) {
  return zadb_tprops::rowStyle(content, 0) == ZaString(ZaDbFileLiterals::kCellStyleTitle) ? 0 : -1;
}

int ZaDbTableImpl::getHeaderRow(const ZaDbTableContent* content) {
  const ZaString header(ZaDbFileLiterals::kCellStyleHeader);
  if (zadb_tprops::rowStyle(content, 0) == header) return 0;
  return zadb_tprops::rowStyle(content, 1) == header ? 1 : -1;
}

int ZaDbTableImpl::getDataRow(const ZaDbTableContent* content) {
  const ZaString data(ZaDbFileLiterals::kCellStyleData);
  for (int r = 0; r < content->contentImpl()->rows(); ++r)
    if (zadb_tprops::rowStyle(content, r) == data) return r;
  return -1;
}

int ZaDbTableImpl::getRowByType(const ZaDbTableContent* content, int rowType) {
  switch (rowType) {
    case zadb_tprops::kDataRow: return getDataRow(content);
    case zadb_tprops::kTitleRow: return getTitleRow(content);
    case zadb_tprops::kHeaderRow: return getHeaderRow(content);
    default: return -1;
  }
}

void ZaDbTable::setDirection(const ZaGeVector3d& direction) {
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  tableImpl()->clearCache(false);
  ZaGeVector3d d = direction;
  d.normalize();
  tableImpl()->direction = d;
}

void ZaDbTable::setColumnWidth(std::uint32_t column, double width) {
  if (width <= 0.0) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  tableImpl()->clearCache(true);
  content()->setColumnWidth(int(column), width);
}

void ZaDbTable::setColumnWidth(double width) {
  if (width <= 0.0) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  tableImpl()->clearCache(true);
  const ZaSmartPtr<ZaDbTableContent> c = content();
  for (int j = 0; j < c->contentImpl()->columns(); ++j) c->setColumnWidth(j, width);
}

void ZaDbTable::setRowHeight(std::uint32_t row, double height) {
  if (height <= 0.0) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  tableImpl()->clearIndicatorSize();
  tableImpl()->clearCache(true);
  content()->setRowHeight(int(row), height);
}

void ZaDbTable::setRowHeight(double height) {
  if (height <= 0.0) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  tableImpl()->clearIndicatorSize();
  tableImpl()->clearCache(true);
  const ZaSmartPtr<ZaDbTableContent> c = content();
  for (int i = 0; i < c->contentImpl()->rows(); ++i) c->setRowHeight(i, height);
}

void ZaDbTable::setWidth(double width) {
  if (width <= 0.0) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  tableImpl()->clearCache(true);
  const ZaSmartPtr<ZaDbTableContent> c = content();
  const int n = c->contentImpl()->columns();
  double current = 0.0;
  for (int j = 0; j < n; ++j) current += c->columnWidth(j);
  // An empty width is shared out; another keeps its proportions.
  for (int j = 0; j < n; ++j)
    c->setColumnWidth(j, std::abs(current) <= 1e-10 ? width / n : c->columnWidth(j) * width / current);
}

void ZaDbTable::setHeight(double height) {
  if (height <= 0.0) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  tableImpl()->clearIndicatorSize();
  tableImpl()->clearCache(true);
  const ZaSmartPtr<ZaDbTableContent> c = content();
  const int n = c->contentImpl()->rows();
  double current = 0.0;
  for (int i = 0; i < n; ++i) current += c->rowHeight(i);
  for (int i = 0; i < n; ++i)
    c->setRowHeight(i, std::abs(current) <= 1e-10 ? height / n : c->rowHeight(i) * height / current);
}

double ZaDbTable::horzCellMargin() const {
  assertReadEnabled();
  return content()->margin(-1, -1, 2);
}

double ZaDbTable::vertCellMargin() const {
  assertReadEnabled();
  return content()->margin(-1, -1, 1);
}

void ZaDbTable::setHorzCellMargin(double margin) {
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  tableImpl()->clearCache(false);
  zadb_tprops::setTableMargins(content()->contentImpl(), 1, 3, 0x400 | 0x1000, margin);
}

void ZaDbTable::setVertCellMargin(double margin) {
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  tableImpl()->clearCache(false);
  zadb_tprops::setTableMargins(content()->contentImpl(), 0, 2, 0x800 | 0x2000, margin);
}

std::int32_t ZaDbTable::flowDirection() const {
  assertReadEnabled();
  return content()->flowDirection();
}

void ZaDbTable::setFlowDirection(std::int32_t flow) {
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  tableImpl()->clearCache(false);
  const ZaSmartPtr<ZaDbTableContent> c = content();
  if (flow != c->flowDirection()) {
    // The table keeps its place on the page: its corner moves by its
    // height across the rows.
    ZaGeVector3d d = direction();
    d.transformBy(ZaGeMatrix3d::worldToPlane(normal()));
    ZaGeVector3d shift = flow == 0 ? ZaGeVector3d::kZAxis.crossProduct(d) : d.crossProduct(ZaGeVector3d::kZAxis);
    shift.normalize();
    setPosition(position() + shift * height());
  }
  ZaCellStyle& f = c->contentImpl()->tableFormat;
  f.cellFlags = flow != 0 ? f.cellFlags | zadb_tprops::kFlow : f.cellFlags & ~zadb_tprops::kFlow;
  f.overrideFlags |= zadb_tprops::kFlow;
  f.hasFormatData = 1;
}

bool ZaDbTable::isTitleSuppressed() const {
  assertReadEnabled();
  return ZaDbTableImpl::getTitleRow(content().get()) != 0;
}

bool ZaDbTable::isHeaderSuppressed() const {
  assertReadEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  const ZaString s0 = zadb_tprops::rowStyle(c.get(), 0);
  if (s0 != ZaString(ZaDbFileLiterals::kCellStyleTitle)) return s0 != ZaString(ZaDbFileLiterals::kCellStyleHeader);
  return c->contentImpl()->rows() >= 2 && zadb_tprops::rowStyle(c.get(), 1) != ZaString(ZaDbFileLiterals::kCellStyleHeader);
}

void ZaDbTable::suppressTitleRow(bool suppress) {
  namespace L = ZaDbFileLiterals;
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  tableImpl()->clearCache(false);
  const ZaSmartPtr<ZaDbTableContent> c = content();
  const ZaString s0 = zadb_tprops::rowStyle(c.get(), 0);
  const bool title = s0 == ZaString(L::kCellStyleTitle);
  if (title && suppress) {
    const bool header = zadb_tprops::rowStyle(c.get(), 1) == ZaString(L::kCellStyleHeader);
    zadb_tprops::setRowStyle(c.get(), 0, header ? L::kCellStyleHeader : L::kCellStyleData);
    if (header) zadb_tprops::setRowStyle(c.get(), 1, L::kCellStyleData);
  } else if (!title && !suppress) {
    if (s0 == ZaString(L::kCellStyleHeader)) zadb_tprops::setRowStyle(c.get(), 1, L::kCellStyleHeader);
    zadb_tprops::setRowStyle(c.get(), 0, L::kCellStyleTitle);
  }
}

void ZaDbTable::suppressHeaderRow(bool suppress) {
  namespace L = ZaDbFileLiterals;
  assertWriteEnabled();
  tableImpl()->layoutChanged = true;
  tableImpl()->clearCache(false);
  const ZaSmartPtr<ZaDbTableContent> c = content();
  const ZaString s0 = zadb_tprops::rowStyle(c.get(), 0), s1 = zadb_tprops::rowStyle(c.get(), 1);
  const ZaString title(L::kCellStyleTitle), header(L::kCellStyleHeader);
  if (s0 == header) {
    if (suppress) zadb_tprops::setRowStyle(c.get(), 0, L::kCellStyleData);
  } else if (s0 != title) {
    if (!suppress) zadb_tprops::setRowStyle(c.get(), 0, L::kCellStyleHeader);
  } else if (c->contentImpl()->rows() > 1) {
    if (s1 == header && suppress) zadb_tprops::setRowStyle(c.get(), 1, L::kCellStyleData);
    if (s1 != header && !suppress) zadb_tprops::setRowStyle(c.get(), 1, L::kCellStyleHeader);
  }
}

std::int32_t ZaDbTable::alignment(int rowType) const {
  assertReadEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  const int row = ZaDbTableImpl::getRowByType(c.get(), rowType);
  return row < 0 ? 1 : c->alignment(row, -1);
}

bool ZaDbTable::isBackgroundColorNone(int rowType) const {
  return backgroundColor(rowType).colorMethod() == ZaCmEntityColor::kNone;
}

ZaCmColor ZaDbTable::backgroundColor(int rowType) const {
  assertReadEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  const int row = ZaDbTableImpl::getRowByType(c.get(), rowType);
  return row < 0 ? ZaCmColor(ZaCmEntityColor::kNone) : c->backgroundColor(row, -1);
}

ZaCmColor ZaDbTable::contentColor(int rowType) const {
  assertReadEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  const int row = ZaDbTableImpl::getRowByType(c.get(), rowType);
  return row < 0 ? ZaCmColor() : c->contentColor(row, -1);
}

ZaDbObjectId ZaDbTable::textStyle(int rowType) const {
  assertReadEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  const int row = ZaDbTableImpl::getRowByType(c.get(), rowType);
  return row < 0 ? ZaDbObjectId() : c->textStyle(row, -1);
}

double ZaDbTable::textHeight(int rowType) const {
  assertReadEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  const int row = ZaDbTableImpl::getRowByType(c.get(), rowType);
  return row < 0 ? 0.0 : c->textHeight(row, -1);
}

std::int32_t ZaDbTable::gridLineWeight(std::int32_t gridLineType, int rowType) const {
  assertReadEnabled();
  const ZaSmartPtr<ZaDbTableContent> c = content();
  const int row = ZaDbTableImpl::getRowByType(c.get(), rowType);
  if (row >= 0) return c->gridLineWeight(row, -1, gridLineType);
  // Without such a row, what the table style gives that kind of row.
  ZaSmartPtr<ZaDbObject> opened = c->tableStyleId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbTableStyle> style = opened;
  return style->gridLineWeight(ZaDbTableStyle::GridLineType(gridLineType), ZaDbTableStyle::RowType(rowType));
}
