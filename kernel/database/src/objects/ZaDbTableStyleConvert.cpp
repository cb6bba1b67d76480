// Table styles in files of older versions: what the legacy record cannot
// hold goes into the round-trip xrecord before a save and comes back after
// a load; files that carry only the legacy values have the cell style
// margins and flags derived from them.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/root/ZaDbStub.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"

namespace zadb_tsconvert {
constexpr std::int32_t kFlowBottomToTop = 0x10000;
constexpr std::int32_t kMergeAll = 0x8000;
/// The rows of the round-trip chain: row type, data type, unit type and
/// format codes.
struct RowCodes {
  int rowType, dataType, unitType, format;
};
constexpr RowCodes kRows[] = {{ZaDbTableStyle::kDataRow, 90, 91, 1},
                              {ZaDbTableStyle::kTitleRow, 92, 93, 2},
                              {ZaDbTableStyle::kHeaderRow, 94, 95, 3}};

bool dropFromFile(const ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  if (version <= ZaDb::kDHL_1009 || (version <= ZaDb::kDHL_1014 && saveType != ZaDb::kDwg)) return true;
  if (version > ZaDb::kDHL_1015) return false;
  ZaDbDatabase* db = object->database();
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  return host && !host->getSAVEROUNDTRIP();
}

void removeFromOwner(ZaDbObject* object) {
  ZaSmartPtr<ZaDbDictionary> owner = ZaDbDictionary::cast(object->ownerId().openObject(ZaDb::kForWrite).get());
  if (owner) owner->remove(object->objectId());
}

ZaSmartPtr<ZaResBuf> append(ZaSmartPtr<ZaResBuf>& tail, int code) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  tail->setNext(rb.get());
  tail = rb;
  return rb;
}

void writeRoundTrip(ZaDbObject* object, ZaDbTableStyleImpl* s) {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(102);
  head->setString(ZaDbFileLiterals::TableStyleRecords::kPre2007Marker);
  ZaSmartPtr<ZaResBuf> tail = head;
  for (const RowCodes& row : kRows) {
    const int i = s->rowIndex(row.rowType);
    if (i < 0) continue;
    const ZaCellStyle& style = s->cellStyles[unsigned(i)];
    append(tail, row.dataType)->setInt32(style.dataType);
    append(tail, row.unitType)->setInt32(style.unitType);
    append(tail, row.format)->setString(style.format);
  }
  object->assertWriteEnabled();
  object->createXrecord(ZaDbFileLiterals::kRoundTripXrecord)->setFromRbChain(head.get());
}

ZaCellStyle* rowStyle(ZaDbTableStyleImpl* s, int rowType) {
  const int i = s->rowIndex(rowType);
  return i < 0 ? nullptr : &s->cellStyles[unsigned(i)];
}

void readRow(ZaDbTableStyleImpl* s, const ZaResBuf* rb) {
  for (const RowCodes& row : kRows) {
    ZaCellStyle* style = rowStyle(s, row.rowType);
    if (!style) continue;
    if (rb->restype() == row.dataType) style->dataType = rb->getInt32();
    else if (rb->restype() == row.unitType) style->unitType = rb->getInt32();
    else if (rb->restype() == row.format) style->format = rb->getString();
  }
}

/// Takes the row data of the round-trip xrecord back; the xrecord goes.
/// False when there is none of this kind.
bool readRoundTrip(ZaDbObject* object, ZaDbTableStyleImpl* s, ZaDbDictionary* dict) {
  ZaSmartPtr<ZaDbXrecord> xrec =
      ZaDbXrecord::cast(dict->getAt(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kForWrite).get());
  if (!xrec) return false;
  ZaSmartPtr<ZaResBuf> rb = xrec->rbChain(object->database());
  while (rb && rb->restype() != 102) rb = rb->next();
  if (!rb || rb->getString() != ZaDbFileLiterals::TableStyleRecords::kPre2007Marker) return false;
  for (rb = rb->next(); rb && rb->restype() != 102; rb = rb->next()) readRow(s, rb.get());
  dict->remove(ZaDbFileLiterals::kRoundTripXrecord);
  xrec->erase(true);
  return true;
}
}  // namespace zadb_tsconvert

void ZaDbTableStyleImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace zadb_tsconvert;
  if (dropFromFile(object, saveType, version)) return removeFromOwner(object);
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
  // A style read from a file and never composed keeps its legacy values
  // and records as read.
  const ZaDbStub* stub = object->objectId();
  if (stub && !stub->hasFlag(ZaDbStub::kStubComposed)) return;
  std::int32_t& flags = tableCellStyle.cellFlags;
  flags = flowDirection != 0 ? flags | kFlowBottomToTop : flags & ~kFlowBottomToTop;
  if (version <= ZaDb::kDHL_1015 && saveType != ZaDb::kDwg) return;
  legacyHorzMargin = tableCellStyle.margins[1];
  legacyVertMargin = tableCellStyle.margins[0];
  // TODO-INTEGRATION: waits for tables (the cell style map and table
  // template classes) and the database's recompose set: from R2007 on the
  // map and the template go into the extension dictionary.
  if (version <= ZaDb::kDHL_1800) writeRoundTrip(object, this);
}

void ZaDbTableStyleImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbObjectImpl::composeForLoad(object, saveType, version);
  const ZaDbObjectId dictId = object->extensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(dictId.isNull() ? nullptr : dictId.openObject(ZaDb::kForWrite).get());
  const bool taken = dict && zadb_tsconvert::readRoundTrip(object, this, dict.get());
  dict.release();
  correctDefaultValue(saveType, version);
  if (taken) object->releaseExtensionDictionary();
}

void ZaDbTableStyleImpl::correctDefaultValue(ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace zadb_tsconvert;
  if (saveType == ZaDb::kDwg && version >= ZaDb::kDHL_2400a) {
    const ZaCellStyle* data = rowStyle(this, ZaDbTableStyle::kDataRow);
    const ZaCellStyle* source = tableCellStyle.hasMargins ? &tableCellStyle : data;
    if (!source) return;
    legacyVertMargin = source->margins[0];
    legacyHorzMargin = source->margins[1];
    if (tableCellStyle.hasMargins) return;
    tableCellStyle.margins[0] = tableCellStyle.margins[2] = legacyVertMargin;
    tableCellStyle.margins[1] = tableCellStyle.margins[3] = legacyHorzMargin;
    return;
  }
  ZaDbDatabase* db = database();
  const bool metric = db && ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT() != ZaDb::kEnglish;
  ZaCellStyle* rows[] = {&tableCellStyle, rowStyle(this, ZaDbTableStyle::kDataRow),
                         rowStyle(this, ZaDbTableStyle::kTitleRow), rowStyle(this, ZaDbTableStyle::kHeaderRow)};
  for (ZaCellStyle* style : rows) {
    if (!style) continue;
    style->margins[0] = style->margins[2] = legacyVertMargin;
    style->margins[1] = style->margins[3] = legacyHorzMargin;
    style->margins[4] = style->margins[5] = metric ? 0.18 : 0.06;
    if (style == &tableCellStyle) continue;
    style->hasMargins = 1;
    if (!style->backgroundFill) style->backgroundColor.setColorMethod(ZaCmEntityColor::kNone);
  }
  if (rows[2]) rows[2]->cellFlags = kMergeAll;
}
