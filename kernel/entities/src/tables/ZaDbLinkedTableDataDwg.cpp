// The DWG form of the table grid: columns, rows, cells with their contents
// and custom data, and the field list. Every count read is checked against
// the bytes left and the cell limit before anything is sized by it.
#include "database/filing/ZaDbDwgFiler.h"
#include "entities/tables/ZaDbLinkedTableData.h"
#include "runtime/rx/ZaError.h"

namespace zadb_ltd_dwg {
// The fewest bytes one record of each kind takes in a stream; a count the
// bytes left cannot hold at this rate is a damaged record.
constexpr std::uint32_t kColumnBytes = 2;
constexpr std::uint32_t kRowBytes = 2;
constexpr std::uint32_t kCellBytes = 2;
constexpr std::uint32_t kItemBytes = 1;

// Zero and negative counts both come back as 0, so the caller's array ends up empty and its record
// loop does not run. Only a positive count goes through zadbCheckCount, and it must do so here
// because callers pass the result straight to setLogicalLength.
std::int32_t readCount(ZaDbDwgFiler* f, std::uint32_t minBytes) {
  const std::int32_t n = f->rdInt32();
  if (n <= 0) return 0;
  zadbCheckCount(f, n, minBytes);
  return n;
}

void writeItems(ZaDbDwgFiler* f, const ZaArray<ZaCustomData>& items) {
  f->wrInt32(std::int32_t(items.length()));
  for (const ZaCustomData& item : items) item.dwgOut(f);
}

void readItems(ZaDbDwgFiler* f, ZaArray<ZaCustomData>& items) {
  items.setLogicalLength(unsigned(readCount(f, kItemBytes)));
  for (ZaCustomData& item : items) item.dwgIn(f);
}

void writeContent(ZaDbDwgFiler* f, const ZaCellContent& c) {
  f->wrInt32(std::int32_t(c.contentType));
  // The payload depends on the type written just before: a value for kValue, an object id for
  // kField and kBlock, nothing for other types. readContent branches on the same tests, so a new
  // type with a payload has to be added to both.
  if (c.contentType == ZaCellContent::kValue) c.value.dwgOutFields(f);
  if (c.contentType == ZaCellContent::kField || c.contentType == ZaCellContent::kBlock)
    f->wrHardPointerId(c.objectId);
  f->wrInt32(std::int32_t(c.attributes.length()));
  for (unsigned i = 0; i < c.attributes.length(); ++i) {
    f->wrSoftPointerId(c.attributes[i].attDefId);
    f->wrString(c.attributes[i].value);
    // The position is written, not the stored index: three attributes go out as 1, 2, 3 whatever
    // their index members hold.
    f->wrInt32(std::int32_t(i + 1));
  }
  c.dwgOutCONTENTFORMAT(f);
}

void readContent(ZaDbDwgFiler* f, ZaCellContent& c, std::int32_t& fields) {
  c.contentType = std::uint32_t(f->rdInt32());
  if (c.contentType == ZaCellContent::kValue) c.value.dwgInFields(f);
  if (c.contentType == ZaCellContent::kField || c.contentType == ZaCellContent::kBlock)
    c.objectId = f->rdHardPointerId();
  if (c.contentType == ZaCellContent::kField) ++fields;
  c.attributes.setLogicalLength(unsigned(readCount(f, kItemBytes)));
  for (ZaAttrContent& a : c.attributes) {
    a.attDefId = f->rdSoftPointerId();
    a.value = f->rdString();
    a.index = f->rdInt32();
  }
  c.dwgInCONTENTFORMAT(f);
}

// The fields carry no tags, so the order of these calls is the format, and readColumn has to
// mirror it call for call.
void writeColumn(ZaDbDwgFiler* f, const ZaColumnData& c) {
  f->wrString(c.name);
  f->wrInt32(c.customData);
  writeItems(f, c.customDataItems);
  c.tableFormat.dwgOut(f);
  f->wrInt32(std::int32_t(c.cellStyleId));
  f->wrDouble(c.width);
}

void readColumn(ZaDbDwgFiler* f, ZaColumnData& c) {
  c.name = f->rdString();
  c.customData = f->rdInt32();
  readItems(f, c.customDataItems);
  c.tableFormat.dwgIn(f);
  c.cellStyleId = std::uint32_t(f->rdInt32());
  c.width = f->rdDouble();
}

/// One row of `columns` cells; a row shorter than that is refused.
void writeRow(ZaDbDwgFiler* f, const ZaRowData& r, int columns) {
  // The check comes before the row's first write because the loop below indexes the cells without
  // looking at the length. A longer row passes, and its surplus is left out: with columns 3, a row
  // of 5 cells writes the first 3.
  if (r.cells.length() < unsigned(columns)) throw ZaError_InvalidIndex();
  f->wrInt32(columns);
  for (int j = 0; j < columns; ++j) r.cells[unsigned(j)].dwgOut(f);
  f->wrInt32(r.customData);
  writeItems(f, r.customDataItems);
  r.tableFormat.dwgOut(f);
  f->wrInt32(std::int32_t(r.cellStyleId));
  f->wrDouble(r.height);
}

/// One row; `cellsLeft` is what the cell limit still allows.
void readRow(ZaDbDwgFiler* f, ZaRowData& r, std::uint32_t& cellsLeft) {
  const std::int32_t n = readCount(f, kCellBytes);
  // cellsLeft is shared by the rows of one table, so the limit holds for their sum. With 10 left,
  // a row of 6 leaves 4 and a following row of 5 throws. Testing first keeps the unsigned
  // subtraction from wrapping and the array from being sized by a refused count.
  if (std::uint32_t(n) > cellsLeft) throw ZaError_DwgObjectImproperlyRead();
  cellsLeft -= std::uint32_t(n);
  r.cells.setLogicalLength(unsigned(n));
  for (ZaCellData& cell : r.cells) cell.dwgIn(f);
  r.customData = f->rdInt32();
  readItems(f, r.customDataItems);
  r.tableFormat.dwgIn(f);
  r.cellStyleId = std::uint32_t(f->rdInt32());
  r.height = f->rdDouble();
}

/// Whether the field list goes into this record: always on its own, in
/// clones, and in files after R2010 also when embedded in a table's.
bool writesFieldList(const ZaDbDwgFiler* f, bool embedded) {
  const ZaDb::FilerType type = f->filerType();
  if (!embedded || type == ZaDb::kDeepCloneFiler || type == ZaDb::kWblockCloneFiler) return true;
  // An embedded record in a file at kDHL_1024 gives false and one in a later version true; with a
  // filer type not named here, an embedded record gives false.
  return type == ZaDb::kFileFiler && f->dwgVersion() > ZaDb::kDHL_1024;
}
}  // namespace zadb_ltd_dwg

void ZaCustomData::dwgOut(ZaDbDwgFiler* f) const {
  f->wrString(key);
  value.dwgOutFields(f);
}

void ZaCustomData::dwgIn(ZaDbDwgFiler* f) {
  key = f->rdString();
  value.dwgInFields(f);
}

void ZaCellContent::dwgOutCONTENTFORMAT(ZaDbDwgFiler* f) const {
  f->wrInt16(std::int16_t(hasContentFormat));
  if (hasContentFormat != 0) contentFormat.ZaContentFormat::dwgOut(f);
}

void ZaCellContent::dwgInCONTENTFORMAT(ZaDbDwgFiler* f) {
  hasContentFormat = f->rdInt16();
  if (hasContentFormat != 0) contentFormat.ZaContentFormat::dwgIn(f, false);  // colours taken as read
}

void ZaCellGeometryData::dwgOut(ZaDbDwgFiler* f) const {
  f->wrVector3d(vector1);
  f->wrVector3d(vector2);
  for (double v : {realValue1, realValue2, realValue3, realValue4}) f->wrDouble(v);
  f->wrInt32(flags);
}

void ZaCellGeometryData::dwgIn(ZaDbDwgFiler* f) {
  vector1 = f->rdVector3d();
  vector2 = f->rdVector3d();
  realValue1 = f->rdDouble();
  realValue2 = f->rdDouble();
  realValue3 = f->rdDouble();
  realValue4 = f->rdDouble();
  flags = f->rdInt32();
}

void ZaCellData::dwgOut(ZaDbDwgFiler* f) const {
  using namespace zadb_ltd_dwg;
  f->wrInt32(std::int32_t(state));
  f->wrString(toolTip);
  f->wrInt32(customData);
  writeItems(f, customDataItems);
  f->wrInt32(std::int32_t(linkFlags));
  // The four link fields are in the stream only for nonzero flags, and dwgIn decides by the flags
  // it has just read. With flags 0 it leaves the link members as they were.
  if (linkFlags != 0) {
    f->wrHardPointerId(dataLinkId);
    f->wrInt32(linkedRowCount);
    f->wrInt32(linkedColumnCount);
    f->wrInt32(linkExtra);
  }
  f->wrInt32(std::int32_t(contents.length()));
  for (const ZaCellContent& c : contents) writeContent(f, c);
  tableFormat.dwgOut(f);
  f->wrInt32(std::int32_t(cellStyleId));
  f->wrInt32(std::int32_t(geometryPresent));
  // For a cell without geometry the record ends here, so a field common to all cells cannot be
  // added after this return.
  if (geometryPresent == 0) return;
  f->wrInt32(std::int32_t(geometryFlags));
  f->wrDouble(geometryValueA);
  f->wrDouble(geometryValueB);
  f->wrInt32(std::int32_t(geometry.length()));
  f->wrSoftPointerId(geometryOwnerId);
  for (const ZaCellGeometryData& g : geometry) g.dwgOut(f);
}

void ZaCellData::dwgIn(ZaDbDwgFiler* f) {
  using namespace zadb_ltd_dwg;
  state = std::uint32_t(f->rdInt32());
  toolTip = f->rdString();
  customData = f->rdInt32();
  readItems(f, customDataItems);
  linkFlags = std::uint32_t(f->rdInt32());
  if (linkFlags != 0) {
    dataLinkId = f->rdHardPointerId();
    linkedRowCount = f->rdInt32();
    linkedColumnCount = f->rdInt32();
    linkExtra = f->rdInt32();
  }
  contents.setLogicalLength(unsigned(readCount(f, kItemBytes)));
  // Reset before the loop because readContent only adds to it; afterwards it equals the number of
  // kField contents in this cell.
  fieldContentCount = 0;
  for (ZaCellContent& c : contents) readContent(f, c, fieldContentCount);
  tableFormat.dwgIn(f);
  cellStyleId = std::uint32_t(f->rdInt32());
  geometryPresent = std::uint32_t(f->rdInt32());
  if (geometryPresent == 0) return;
  geometryFlags = std::uint32_t(f->rdInt32());
  geometryValueA = f->rdDouble();
  geometryValueB = f->rdDouble();
  const std::int32_t n = readCount(f, kItemBytes);
  geometryOwnerId = f->rdSoftPointerId();
  geometry.setLogicalLength(unsigned(n));
  for (ZaCellGeometryData& g : geometry) g.dwgIn(f);
}

void ZaDbLinkedTableDataImpl::dwgOut(ZaDbDwgFiler* f, bool embedded) const {
  using namespace zadb_ltd_dwg;
  if (embedded) ZaDbLinkedDataImpl::dwgOut(f);
  f->wrInt32(std::int32_t(columnArray.length()));
  for (const ZaColumnData& c : columnArray) writeColumn(f, c);
  f->wrInt32(std::int32_t(rowArray.length()));
  const int n = columns();
  for (const ZaRowData& r : rowArray) writeRow(f, r, n);
  // Runs ahead of the length and the ids below, so both come from the same state of fieldIdArray.
  // The cast is there because this method is const, and the call is made even when the list is
  // then left out.
  const_cast<ZaDbLinkedTableDataImpl*>(this)->collectFields();
  // A list that is left out still writes a count of 0, because dwgIn reads a count at this place
  // whatever the filer or version.
  if (!writesFieldList(f, embedded)) return f->wrInt32(0);
  f->wrInt32(std::int32_t(fieldIdArray.length()));
  for (const ZaDbObjectId& id : fieldIdArray) f->wrHardOwnershipId(id);
}

ZaResult ZaDbLinkedTableDataImpl::dwgIn(ZaDbDwgFiler* f, bool embedded) {
  using namespace zadb_ltd_dwg;
  if (embedded) ZaDbLinkedDataImpl::dwgIn(f);
  columnArray.setLogicalLength(unsigned(readCount(f, kColumnBytes)));
  for (ZaColumnData& c : columnArray) readColumn(f, c);
  const std::int32_t rowCount = readCount(f, kRowBytes);
  rowArray.clear();
  std::uint32_t cellsLeft = kMaxCells;
  // Rows are appended as they are read instead of sizing the array to rowCount, so memory follows
  // the data that really arrives. If a row throws, the rows before it stay in rowArray.
  for (std::int32_t i = 0; i < rowCount; ++i) {
    ZaRowData row;
    readRow(f, row, cellsLeft);
    rowArray.append(row);
  }
  fieldIdArray.setLogicalLength(unsigned(readCount(f, kItemBytes)));
  for (ZaDbObjectId& id : fieldIdArray) id = f->rdHardOwnershipId();
  return eOk;
}

ZaResult ZaDbLinkedTableData::dwgOutFields(ZaDbDwgFiler* f) const {
  assertReadEnabled();
  ZaResult result = ZaDbLinkedData::dwgOutFields(f);
  if (result != eOk) return result;
  // Passing false marks the record as standing on its own: dwgOut skips the base part, which has
  // just been written here, and the field list always goes in.
  tableDataImpl()->dwgOut(f, false);
  return eOk;
}

ZaResult ZaDbLinkedTableData::dwgInFields(ZaDbDwgFiler* f) {
  assertWriteEnabled();
  ZaDbLinkedData::dwgInFields(f);
  return tableDataImpl()->dwgIn(f, false);
}
