// A table in files of older releases. Releases that know no table get the
// plain block reference of its table block; the others get the legacy
// grid filled from the content and, with SAVEROUNDTRIP on, the round-trip
// xrecord of the table's extension dictionary: a copy of the content, a
// table geometry object and the break data, and for R2004 and older the
// format overrides and each cell's value in a data table. A load reads the
// xrecord back and takes the content from whichever side holds it whole.
#include <cmath>
#include <string>

#include "database/database/ZaDbDatabaseConvert.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbFiler.h"
#include "database/filing/ZaFlatFiler.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/filing/OwnerIdUpdateFiler.h"
#include "entities/tables/ZaDbDataTable.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableGeometry.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaCharMapper.h"

namespace zadb_troundtrip {
namespace L = ZaDbFileLiterals::TableData;
using Rb = ZaSmartPtr<ZaResBuf>;

// Format overrides of the title, header and data rows.
constexpr std::uint32_t kTitleFormat = 24, kHeaderFormat = 25, kDataFormat = 26;

bool saveRoundTrip(const ZaDbObject* object) { return zadbSaveRoundTrip(object->database()); }

/// Builds a result-buffer chain item by item, after `tail` when given.
struct Chain {
  Rb head, tail;
  ZaResBuf* add(int code) {
    Rb rb = ZaResBuf::newRb(code);
    if (tail) tail->setNext(rb.get());
    else head = rb;
    tail = rb;
    return rb.get();
  }
  void text(int code, const ZaString& v) { add(code)->setString(v); }
  void i16(int code, std::int16_t v) { add(code)->setInt16(v); }
  void i32(int code, std::int32_t v) { add(code)->setInt32(v); }
  void real(int code, double v) { add(code)->setDouble(v); }
  void point(int code, const ZaGeVector3d& v) { add(code)->setPoint3d(ZaGePoint3d::kOrigin + v); }
  void id(int code, const ZaDbObjectId& v) { add(code)->setObjectId(v); }
};

ZaGeVector3d vectorOf(const ZaResBuf* rb) { return rb->getPoint3d() - ZaGePoint3d::kOrigin; }

/// The 2008 section: the content copy, the break data, the geometry.
void add2008Section(Chain& c, const ZaBreakData& b, std::uint32_t rows, const ZaDbObjectId& contentId,
                    const ZaDbObjectId& geometryId) {
  c.text(102, L::kRoundTrip2008Table);
  c.id(360, contentId);
  if (b.breakOption == 0) {
    c.i16(70, 2);
    c.i32(90, 1);
    c.point(10, ZaGeVector3d::kIdentity);
    c.i32(90, 0);
    c.i32(90, std::int32_t(rows) - 1);
  } else {
    c.i16(70, 1);
    c.i32(90, b.breakOption);
    c.i32(90, b.flowDirection);
    c.real(40, b.breakSpacing);
    c.i32(90, b.reserved1);
    c.i32(90, b.reserved2);
    c.i32(90, std::int32_t(b.breakHeights.size()));
    for (const ZaBreakHeight& h : b.breakHeights) {
      c.point(10, h.offset);
      c.real(40, h.height);
      c.i32(90, h.flags);
    }
    c.i32(90, std::int32_t(b.rowRanges.size()));
    for (const ZaBreakRowRange& r : b.rowRanges) {
      c.point(10, r.offset);
      c.i32(90, r.startRow);
      c.i32(90, r.endRow);
    }
    c.i32(90, std::int32_t(b.subTableIds.size()));
    for (const ZaDbObjectId& id : b.subTableIds) c.id(330, id);
  }
  c.id(361, geometryId);
}

/// The format of a row-type override, empty when it is not set.
void addFormat(Chain& c, const ZaDbTableImpl& t, std::uint32_t key, int typeCode, int stringCode) {
  ZaTableVariant v;
  if (!t.tableOverrideValues.getValue(key, v)) return;
  const std::optional<ZaFormatData> f = v.as<ZaFormatData>();
  if (!f) return;
  c.i32(typeCode, f->dataType);
  c.i32(typeCode + 1, f->unitType);
  c.text(stringCode, f->format);
}

ZaSmartPtr<ZaDbDataCell> cellOf(double v) {
  ZaSmartPtr<ZaDbDataCell> cell = ZaDbDataCell::createObject();
  cell->set(v);
  return cell;
}
ZaSmartPtr<ZaDbDataCell> cellOf(int v) {
  ZaSmartPtr<ZaDbDataCell> cell = ZaDbDataCell::createObject();
  cell->set(v);
  return cell;
}
ZaSmartPtr<ZaDbDataCell> cellOf(const ZaDbObjectId& v) {
  ZaSmartPtr<ZaDbDataCell> cell = ZaDbDataCell::createObject();
  cell->set(v, ZaDbDataCell::kCellHardOwnerId);
  return cell;
}

/// One row per legacy cell: checksum, override flags, extended flags and
/// an xrecord holding the cell's value.
void fillCellTable(ZaDbDataTable* data, const ZaDbTableImpl& t, ZaDbDatabase* db) {
  data->appendColumn(ZaDbDataCell::kCellDouble, ZaString());
  data->appendColumn(ZaDbDataCell::kCellInt32, ZaString());
  data->appendColumn(ZaDbDataCell::kCellInt32, ZaString());
  data->appendColumn(ZaDbDataCell::kCellHardOwnerId, ZaString());
  for (std::uint32_t r = 0; r < t.numRows; ++r)
    for (std::uint32_t col = 0; col < t.numColumns; ++col) {
      const ZaCell* cell = t.getCell(r, col);
      if (!cell) continue;
      double checksum = 0.0;
      std::uint32_t overrides = 0, extended = 0;
      Rb value;
      cell->getRoudtripData(checksum, overrides, extended, value);
      ZaSmartPtr<ZaDbXrecord> xrec(new ZaDbXrecord, kZaRxObjAttach);
      db->addZaDbObject(xrec.get());
      xrec->setOwnerId(data->objectId());
      if (value) xrec->setFromRbChain(value.get(), db);
      ZaArray<ZaSmartPtr<ZaDbDataCell>> row;
      row.append(cellOf(checksum));
      row.append(cellOf(int(overrides)));
      row.append(cellOf(int(extended)));
      row.append(cellOf(xrec->objectId()));
      data->appendRow(row, true);
    }
}

ZaSmartPtr<ZaDbXrecord> roundTripRecord(ZaDbObject* table, bool create) {
  const ZaDbObjectId dictId = table->extensionDictionary();
  if (dictId.isNull() && !create) return ZaSmartPtr<ZaDbXrecord>();
  if (create) return table->createXrecord(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kDrcReplace);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictId.openObject(ZaDb::kForRead).get());
  if (!dict) return ZaSmartPtr<ZaDbXrecord>();
  const ZaDbObjectId id = dict->getAt(ZaDbFileLiterals::kRoundTripXrecord);
  return ZaDbXrecord::cast(id.isNull() ? nullptr : id.openObject(ZaDb::kForWrite).get());
}

void dropRoundTrip(ZaDbObject* table, ZaDbXrecord* xrec) {
  const ZaDbObjectId dictId = table->extensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(dictId.isNull() ? nullptr : dictId.openObject(ZaDb::kForWrite).get());
  if (dict) dict->remove(ZaDbFileLiterals::kRoundTripXrecord);
  xrec->erase(true);
  dict.release();
  table->releaseExtensionDictionary();
}

template <class T>
ZaSmartPtr<T> openAs(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  if (id.isNull() || id.isErased()) return ZaSmartPtr<T>();
  try {
    return T::cast(id.openObject(mode).get());
  } catch (const ZaError&) {
    return ZaSmartPtr<T>();
  }
}

/// The controller of the load that is reading the drawing, if any.
ZaDbFilerController* loadController(ZaDbDatabase* db) {
  return db ? dynamic_cast<ZaDbFilerController*>(ZaDbDatabaseImpl::getImpl(db)->filerController()) : nullptr;
}

/// Steps to the next item; null at the chain's end.
const ZaResBuf* step(const ZaResBuf* rb) { return rb ? rb->next() : nullptr; }

/// The row ranges after a count item `rb`; the item where they end.
const ZaResBuf* readRanges(const ZaResBuf* rb, ZaBreakData& b) {
  const std::int32_t n = rb->getInt32();
  for (std::int32_t i = 0; i < n && rb; ++i) {
    ZaBreakRowRange range;
    if ((rb = step(rb)) && rb->restype() == 10) range.offset = vectorOf(rb);
    if (rb && (rb = step(rb)) && rb->restype() == 90) range.startRow = rb->getInt32();
    if (rb && (rb = step(rb)) && rb->restype() == 90) range.endRow = rb->getInt32();
    b.rowRanges.append(range);
  }
  return rb;
}

/// The spacing item `rb` and the values and heights after it.
const ZaResBuf* readHeights(const ZaResBuf* rb, ZaBreakData& b) {
  b.breakSpacing = rb->getDouble();
  if ((rb = step(rb)) && rb->restype() == 90) b.reserved1 = rb->getInt32();
  if (rb && (rb = step(rb)) && rb->restype() == 90) b.reserved2 = rb->getInt32();
  std::int32_t n = 0;
  if (rb && (rb = step(rb)) && rb->restype() == 90) n = rb->getInt32();
  for (std::int32_t i = 0; i < n && rb; ++i) {
    ZaBreakHeight h;
    if ((rb = step(rb)) && rb->restype() == 10) h.offset = vectorOf(rb);
    if (rb && (rb = step(rb)) && rb->restype() == 40) h.height = rb->getDouble();
    if (rb && (rb = step(rb)) && rb->restype() == 90) h.flags = rb->getInt32();
    b.breakHeights.append(h);
  }
  return rb;
}

/// A DXF file keeps no evaluation option for the formulas of a table:
/// each formula field of the content and its children update
/// automatically. A field list naming another kind of object leaves the
/// options as read.
void evaluateFormulasAutomatically(ZaDbTableContent* content) {
  ZaDbLinkedTableDataImpl* data = content->contentImpl();
  data->collectFields();
  try {
    data->setFormulaEvaluationOption();
  } catch (const ZaError&) {
    // The fields before the stranger keep the option given them.
  }
}

/// Whether the table's own content is kept over the copy of an R2010 or
/// later DWG file: only when no cell of the copy has several contents or a
/// field first.
bool keepsFileContent(const ZaDbTableContent* copy) {
  const ZaDbLinkedTableDataImpl* d = copy->contentImpl();
  for (const ZaRowData& row : d->rowArray)
    for (const ZaCellData& cell : row.cells) {
      if (cell.contents.size() > 1) return false;
      if (!cell.contents.isEmpty() && cell.contents[0].contentType == 2) return false;
    }
  return true;
}

/// Whether the copy kept in the round-trip record replaces the content read
/// with the table. A legacy file holds no content of its own; a copy of other
/// counts than an R2010 or later file's content is older than it and gives
/// way, unless it is all that is left of a broken table.
bool copyReplacesContent(const ZaDbTableContent* copy, const ZaDbTableContent* mine, bool legacyFirst, bool fragmented,
                         std::int32_t breakOption) {
  if (legacyFirst) return true;
  const bool sameSize = copy->contentImpl()->rowArray.size() == mine->contentImpl()->rowArray.size() &&
                        copy->contentImpl()->columnArray.size() == mine->contentImpl()->columnArray.size();
  if (sameSize) return fragmented || !keepsFileContent(copy);
  return fragmented && (breakOption & 1) != 0;
}
}  // namespace zadb_troundtrip

// ----- The legacy cell's round-trip values -----

double ZaCell::roundTripChecksum(const ZaString& text) {
  std::string narrow;
  for (int i = 0; i < text.getLength(); ++i) narrow += char(text[i]);
  return ZaCharMapper::getCheckSumAnsi(ZaAnsiString(narrow.data(), int(narrow.size())));
}

void ZaCell::getRoudtripData(double& checksum, std::uint32_t& overrideFlags, std::uint32_t& extended,
                             ZaSmartPtr<ZaResBuf>& chain) const {
  checksum = roundTripChecksum(getText());
  overrideFlags = overrideMask;
  extended = extendedFlags;
  value.get(chain);
}

void ZaCell::setRoudtripData(double checksum, std::uint32_t overrideFlags, std::uint32_t extended,
                             const ZaSmartPtr<ZaResBuf>& chain) {
  if (std::abs(roundTripChecksum(getText()) - checksum) <= 1e-10) {
    extendedFlags = extended;
    if (chain) value.set(chain);
  }
  if ((overrideFlags & 0x3FFFFu) == overrideMask) overrideMask = overrideFlags;
}

// ----- Save -----

bool ZaDbTableImpl::savesAsBlockReference(const ZaDbObject* table, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  const bool dxf = saveType == ZaDb::kDxf;
  return version <= ZaDb::kDHL_1009 || (version <= ZaDb::kDHL_1014 && dxf) ||
         (version <= ZaDb::kDHL_1015 && !zadb_troundtrip::saveRoundTrip(table));
}

// The block reference reads what it recognises of the table's record: the
// insert of the table block.
ZaSmartPtr<ZaDbBlockReference> ZaDbTableImpl::plainBlockReference(const ZaDbTable* table) {
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::createObject();
  ZaSmartPtr<ZaDbDwgFiler> filer = zadbCreateCopyFiler(table->database());
  table->dwgOutFields(filer.get());
  filer->seek(0, ZaDb::kSeekFromStart);
  ref->dwgInFields(filer.get());
  return ref;
}

// The block reference reads the table's record once it is the database
// object, so that it takes the extension dictionary the record names.
void ZaDbTableImpl::replaceByBlockReference(ZaDbTable* table) {
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::createObject();
  ZaSmartPtr<ZaDbDwgFiler> filer = zadbCreateCopyFiler(table->database());
  table->dwgOutFields(filer.get());
  filer->seek(0, ZaDb::kSeekFromStart);
  table->handOverTo(ref.get(), true, true);
  ref->dwgInFields(filer.get());
}

ZaSmartPtr<ZaDbObject> ZaDbTable::decomposeForSave(ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                                                   ZaDbObjectId& replaceId, bool& exchangeXData) {
  if (tableImpl()->isConvertingForSave() || !ZaDbTableImpl::savesAsBlockReference(this, saveType, version))
    return ZaDbBlockReference::decomposeForSave(saveType, version, replaceId, exchangeXData);
  replaceId.setNull();
  exchangeXData = true;
  return ZaDbTableImpl::plainBlockReference(this);
}

void ZaDbTableImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace zadb_troundtrip;
  auto* table = static_cast<ZaDbTable*>(object);
  // The block reference's step converts the extended data and the
  // extension dictionary that a plain block reference then takes over.
  convertingForSave = true;
  try {
    ZaDbBlockReferenceImpl::decomposeForSave(object, saveType, version);
  } catch (...) {
    convertingForSave = false;
    throw;
  }
  convertingForSave = false;
  if (savesAsBlockReference(object, saveType, version)) {
    if (object->database()) replaceByBlockReference(table);
    return;
  }
  const bool roundTrip = saveRoundTrip(object);
  const bool dxf = saveType == ZaDb::kDxf;
  // A broken table's older model describes its first sub-table; the others
  // go into the owner block as tables of their own.
  const bool broken = table->isBreakEnabled() && (version <= ZaDb::kDHL_1021 || dxf);
  if (broken) calcBreakData(table);
  const ZaSmartPtr<ZaDbTableContent> held = broken ? legacySource(table, breakData, false) : table->content();
  setFromContent(held.get());
  copyCellFormatsFromContent(held.get());
  if (!roundTrip || (version <= ZaDb::kDHL_1015 && dxf) || !table->database()) return;
  if (version <= ZaDb::kDHL_1021 || broken || (dxf && !isBreakingSubTable())) keep2008RoundTrip(table, saveType, version);
  if (version <= ZaDb::kDHL_1800) keepPre2007RoundTrip(table);
}

void ZaDbTableImpl::keep2008RoundTrip(ZaDbTable* table, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace zadb_troundtrip;
  ZaDbDatabase* db = table->database();
  ZaSmartPtr<ZaDbXrecord> xrec = roundTripRecord(table, true);
  ZaSmartPtr<ZaDbTableContent> copy = ZaDbTableContent::createObject();
  copy->copyFrom(table->content().get());
  db->addZaDbObject(copy.get());
  copy->setOwnerId(xrec->objectId());
  geometryId = ZaDbObjectId();
  makeTableGeometryData(table);
  ZaDbSystemInternals::getImpl(copy.get())->decomposeForSave(copy.get(), saveType, version);
  if (ZaSmartPtr<ZaDbTableGeometry> g = openAs<ZaDbTableGeometry>(geometryId, ZaDb::kForWrite)) {
    g->setOwnerId(xrec->objectId());
    ZaDbSystemInternals::getImpl(g.get())->decomposeForSave(g.get(), saveType, version);
  }
  ZaDbDatabaseImpl::getImpl(db)->addToRecompose(table->objectId());
  Chain c;
  add2008Section(c, breakData, std::uint32_t(copy->contentImpl()->rows()), copy->objectId(), geometryId);
  xrec->setFromRbChain(c.head.get(), db);
  roundTripContentId = copy->objectId();
}

void ZaDbTableImpl::keepPre2007RoundTrip(ZaDbTable* table) {
  using namespace zadb_troundtrip;
  ZaDbDatabase* db = table->database();
  ZaSmartPtr<ZaDbXrecord> xrec = roundTripRecord(table, true);
  Chain c;
  c.head = xrec->rbChain(db);
  for (c.tail = c.head; c.tail && c.tail->next();) c.tail = c.tail->next();
  c.text(102, L::kRoundTripPre2007Table);
  c.i32(90, std::int32_t(numRows));
  c.i32(91, std::int32_t(numColumns));
  addFormat(c, *this, kTitleFormat, 92, 1);
  addFormat(c, *this, kHeaderFormat, 94, 2);
  addFormat(c, *this, kDataFormat, 96, 3);
  // The load takes the cell marker as a group-2 item.
  c.text(2, L::kRoundTripPre2007Cell);
  ZaSmartPtr<ZaDbDataTable> data = ZaDbDataTable::createObject();
  db->addZaDbObject(data.get());
  data->setOwnerId(xrec->objectId());
  c.id(360, data->objectId());
  xrec->setFromRbChain(c.head.get(), db);
  fillCellTable(data.get(), *this, db);
}

// ----- Load -----

const ZaResBuf* ZaDbTableImpl::read2008RoundTripData(const ZaResBuf* rb, ZaDb::SaveType saveType, ZaBreakData& b) {
  using namespace zadb_troundtrip;
  ZaDbFilerController* controller = saveType == ZaDb::kDwg ? loadController(database()) : nullptr;
  auto owned = [&](const ZaResBuf* item) {
    const ZaDbObjectId id = item->getObjectId(database());
    if (controller) controller->addReference(id, ZaDb::kHardOwnershipRef);
    return id;
  };
  int mode = 0, counter = 0;
  for (rb = step(rb); rb && rb->restype() != 102; rb = step(rb)) {
    switch (rb->restype()) {
      case 70:
        mode = rb->getInt16() == 2 ? 0 : rb->getInt16();
        break;
      case 90:
        if (mode == 0 || counter == 2) rb = readRanges(rb, b);
        else if (counter == 0) b.breakOption = rb->getInt32();
        else if (counter == 1) b.flowDirection = rb->getInt32();
        ++counter;
        break;
      case 40:
        rb = readHeights(rb, b);
        break;
      case 330:
        b.subTableIds.append(rb->getObjectId(database()));
        break;
      case 360:
        roundTripContentId = owned(rb);
        break;
      case 361:
        geometryId = owned(rb);
        break;
      default:
        break;
    }
    if (!rb) break;
  }
  return rb;
}

bool ZaDbTableImpl::readCellRows(const ZaDbObjectId& dataId) {
  using namespace zadb_troundtrip;
  ZaSmartPtr<ZaDbDataTable> data = openAs<ZaDbDataTable>(dataId, ZaDb::kForRead);
  if (!data || data->numColumns() != 4 || data->numRows() != numRows * numColumns) return false;
  std::uint32_t k = 0;
  for (std::uint32_t r = 0; r < numRows; ++r)
    for (std::uint32_t col = 0; col < numColumns; ++col, ++k) {
      ZaCell* cell = getCell(r, col);
      double checksum = 0.0;
      int overrides = 0, extended = 0;
      ZaDbObjectId valueId;
      const ZaSmartPtr<ZaDbDataCell> items[] = {data->getCellAt(k, 0), data->getCellAt(k, 1), data->getCellAt(k, 2),
                                                 data->getCellAt(k, 3)};
      if (!items[0] || !items[1] || !items[2] || !items[3]) continue;
      try {
        items[0]->get(checksum);
        items[1]->get(overrides);
        items[2]->get(extended);
        items[3]->get(valueId);
      } catch (const ZaError&) {
        continue;
      }
      ZaSmartPtr<ZaDbXrecord> xrec = openAs<ZaDbXrecord>(valueId, ZaDb::kForRead);
      if (cell && xrec)
        cell->setRoudtripData(checksum, std::uint32_t(overrides), std::uint32_t(extended),
                              xrec->rbChain(database()));
    }
  return true;
}

const ZaResBuf* ZaDbTableImpl::read2007RoundTripData(const ZaResBuf* rb, bool& cellsRead) {
  using namespace zadb_troundtrip;
  cellsRead = false;
  ZaFormatData format;
  bool sizeSeen = false, columnsSeen = false, dataTypeSeen = false;
  std::int32_t rows = -1, columns = -1;
  auto set = [&](std::uint32_t key) { tableOverrideValues.setValue(key, ZaTableVariant(format)); };
  for (rb = step(rb); rb && rb->restype() != 102; rb = step(rb)) {
    const int code = rb->restype();
    if (code == 90 && !sizeSeen) rows = rb->getInt32(), sizeSeen = true;
    else if (code == 91 && !columnsSeen) columns = rb->getInt32(), columnsSeen = true;
    else if (code == 91) format.format = ZaString(), set(kHeaderFormat);
    else if (code == 92 && !dataTypeSeen) format.dataType = rb->getInt32(), dataTypeSeen = true;
    else if (code == 92) format.format = ZaString(), set(kDataFormat);
    else if (code == 93 || code == 95 || code == 97) format.unitType = rb->getInt32();
    else if (code == 94 || code == 96) format.dataType = rb->getInt32();
    else if (code == 1) format.format = rb->getString(), set(kTitleFormat);
    else if (code == 3) format.format = rb->getString(), set(kDataFormat);
    else if (code == 2 && rb->getString() != L::kRoundTripPre2007Cell)
      format.format = rb->getString(), set(kHeaderFormat);
    else if (code == 2) {
      const ZaResBuf* next = step(rb);
      if (rows != std::int32_t(numRows) || columns != std::int32_t(numColumns)) continue;
      if (!next || next->restype() != 360) return next;
      rb = next;
      const ZaDbObjectId id = rb->getObjectId(database());
      if (id.isNull()) continue;
      if (readCellRows(id)) {
        cellsRead = true;
        return rb;
      }
    }
  }
  return rb;
}

void ZaDbTableImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace zadb_troundtrip;
  auto* table = static_cast<ZaDbTable*>(object);
  ZaDbDatabase* db = object->database();
  const bool recomposed = db && ZaDbDatabaseImpl::getImpl(db)->isRecomposed(object->objectId());
  ZaDbBlockReferenceImpl::composeForLoad(object, saveType, version);
  const bool legacyFirst = version <= ZaDb::kDHL_1021 || saveType == ZaDb::kDxf;
  if (numRows && numColumns) {
    // The override values of the legacy grid are what its flags describe.
    if (legacyFirst) updateFlagOverrides();
    if (version <= ZaDb::kDHL_2100a) correctTextCoding(table);
  }
  if (!db) return;
  try {
    composeRoundTrip(table, saveType, legacyFirst, recomposed);
  } catch (const ZaError&) {
    // A damaged round-trip record leaves the table as its file gave it.
    if (legacyFirst) contentStale = true;
  }
  if (!contentStale) correctDataFormat();
}

void ZaDbTableImpl::composeRoundTrip(ZaDbTable* table, ZaDb::SaveType saveType, bool legacyFirst, bool recomposed) {
  using namespace zadb_troundtrip;
  ZaSmartPtr<ZaDbXrecord> xrec = roundTripRecord(table, false);
  Rb chain = xrec ? xrec->rbChain(table->database()) : Rb();
  if (!chain) return;
  ZaBreakData local;
  bool seen2008 = false, cellsRead = false, stopped = false;
  for (const ZaResBuf* rb = chain.get(); rb;) {
    if (rb->restype() == 102 && rb->getString() == L::kRoundTrip2008Table) {
      rb = read2008RoundTripData(rb, saveType, local);
      if (recomposed) {
        stopped = true;
        break;
      }
      seen2008 = true;
      continue;
    }
    if (rb->restype() == 102 && rb->getString() == L::kRoundTripPre2007Table) {
      bool read = false;
      rb = read2007RoundTripData(rb, read);
      if (read) {
        cellsRead = true;
        updateFlagOverrides();
      }
      continue;
    }
    rb = rb->next();
  }
  const bool fragmented = !local.subTableIds.isEmpty();
  for (const ZaDbObjectId& id : local.subTableIds)
    if (ZaSmartPtr<ZaDbObject> fragment = openAs<ZaDbObject>(id, ZaDb::kForWrite)) fragment->erase(true);
  local.subTableIds.clear();
  composeContent(table, saveType, legacyFirst, fragmented, local);
  if (stopped || (!seen2008 && cellsRead)) dropRoundTrip(table, xrec.get());
  if (saveType == ZaDb::kDxf) evaluateFormulasAutomatically(content.get());
}

void ZaDbTableImpl::composeContent(ZaDbTable* table, ZaDb::SaveType saveType, bool legacyFirst, bool fragmented,
                                   const ZaBreakData& local) {
  using namespace zadb_troundtrip;
  ZaSmartPtr<ZaDbTableContent> copy = openAs<ZaDbTableContent>(roundTripContentId, ZaDb::kForWrite);
  roundTripContentId = ZaDbObjectId();
  if (!copy) {
    if (legacyFirst) return makeContent(table);
    if (fragmented) breakData = local;
    setFromContent(content.get());
    return;
  }
  if (copyReplacesContent(copy.get(), content.get(), legacyFirst, fragmented, breakData.breakOption)) {
    if (fragmented) breakData = local;
    content->copyFrom(copy.get());
    // The objects the copy owned (its fields) now belong to the table.
    OwnerIdUpdateFiler(table->database()).updateSubObjectsIds(content.get(), table->objectId());
    if (legacyFirst) {
      // An older file kept the formats of locked cells in its legacy grid.
      correctDataFormat();
      if (!fragmented) copyLockedFormat(table, content.get());
    }
  }
  contentStale = false;
  copy->erase(true);
  ZaSmartPtr<ZaDbTableGeometry> g = openAs<ZaDbTableGeometry>(geometryId, ZaDb::kForRead);
  const bool matches = g && std::uint32_t(g->geometryImpl()->numRows) == numRows &&
                       std::uint32_t(g->geometryImpl()->numColumns) == numColumns;
  // A DWG file up to R2007 keeps its legacy grid as read beside the copy:
  // the grid made from a content does not give every flag the file holds.
  if (fragmented || !numColumns || !numRows || (matches && saveType != ZaDb::kDxf && !legacyFirst))
    setFromContent(content.get());
  else if (!matches || saveType == ZaDb::kDxf)
    makeContent(table);
  if (content->tableStyleId().isNull()) {
    if (!tableStyleId.isNull()) content->setTableStyleId(tableStyleId);
    else setDefaultTableStyle(table->database());
  }
}

void ZaDbTableImpl::correctTextCoding(ZaDbTable* table) {
  ZaDbDatabase* db = table->database();
  for (ZaArray<ZaCell>& row : cells)
    for (ZaCell& cell : row) {
      if (cell.cellType != 1 || !cell.contentId.isNull()) continue;
      try {
        cell.setText(ZaDbMTextImpl::correctMTextCoding(cell.getText(), db, ZaDbObjectId()));
      } catch (const ZaError&) {
        // The cell keeps its text.
      }
    }
}
