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

/// What the round-trip xrecord gave back.
enum class Taken { kNothing, kRows, kCellStyles };

/// The cell styles of a map by their ids: 1 title, 2 header, 3 data; other
/// ids are appended.
void placeById(ZaDbTableStyleImpl* s, const ZaArray<ZaCellStyle>& styles) {
  s->cellStyles.setLogicalLength(3);
  for (const ZaCellStyle& style : styles) {
    if (style.cellStyleId == 1) s->cellStyles[1] = style;
    else if (style.cellStyleId == 2) s->cellStyles[2] = style;
    else if (style.cellStyleId == 3) s->cellStyles[0] = style;
    else s->cellStyles.append(style);
  }
}

bool isRecomposed(const ZaDbObject* object) {
  ZaDbDatabase* db = object->database();
  return db && ZaDbDatabaseImpl::getImpl(db)->isRecomposed(object->objectId());
}

ZaDbTableStyleImpl::CellStyleMapReader g_mapReader = nullptr;

/// The maps the items after the marker name (360 groups up to the next
/// 102), each placed by id.
void readListedMaps(ZaDbTableStyleImpl* s, ZaDbDatabase* db, ZaSmartPtr<ZaResBuf> rb) {
  for (; rb && rb->restype() != 102; rb = rb->next()) {
    if (rb->restype() != 360 || !g_mapReader) continue;
    const ZaDbObjectId id = rb->getObjectId(db);
    ZaSmartPtr<ZaDbObject> map = id.isNull() || id.isErased() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForRead);
    ZaArray<ZaCellStyle> styles;
    if (map && g_mapReader(map.get(), styles)) placeById(s, styles);
  }
}

/// Takes the row data, or the cell styles of the maps it lists, back from
/// the round-trip xrecord, which then goes. A chain of another kind, or one
/// listing maps for a style the save did not list, stays as it is.
Taken readRoundTrip(ZaDbObject* object, ZaDbTableStyleImpl* s, ZaDbDictionary* dict) {
  namespace L = ZaDbFileLiterals::TableStyleRecords;
  ZaSmartPtr<ZaDbXrecord> xrec =
      ZaDbXrecord::cast(dict->getAt(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kForWrite).get());
  if (!xrec) return Taken::kNothing;
  ZaSmartPtr<ZaResBuf> rb = xrec->rbChain(object->database());
  while (rb && rb->restype() != 102) rb = rb->next();
  if (!rb) return Taken::kNothing;
  Taken taken = Taken::kNothing;
  if (rb->getString() == L::kPre2007Marker) {
    for (rb = rb->next(); rb && rb->restype() != 102; rb = rb->next()) readRow(s, rb.get());
    taken = Taken::kRows;
  } else if (rb->getString() == L::kCellStyleMapKey && isRecomposed(object)) {
    readListedMaps(s, object->database(), rb->next());
    taken = Taken::kCellStyles;
  } else {
    return Taken::kNothing;
  }
  dict->remove(ZaDbFileLiterals::kRoundTripXrecord);
  xrec->erase(true);
  return taken;
}
ZaDbTableStyleImpl::CellStyleMapMaker g_mapMaker = nullptr;

ZaSmartPtr<ZaDbDictionary> extensionDictionary(ZaDbObject* object) {
  const ZaDbObjectId id = object->extensionDictionary();
  return ZaDbDictionary::cast(id.isNull() ? nullptr : id.openObject(ZaDb::kForWrite).get());
}

/// The cell styles go into a cell style map under the style's extension
/// dictionary, and the style onto the recompose list.
void writeCellStyleMap(ZaDbObject* object, const ZaDbTableStyleImpl* s) {
  ZaDbDatabase* db = object->database();
  if (!g_mapMaker || !db) return;
  ZaSmartPtr<ZaDbObject> map = g_mapMaker(s->cellStyles);
  if (!map) return;
  object->createExtensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict = extensionDictionary(object);
  if (!dict) return;
  db->addZaDbObject(map.get());
  dict->setAt(ZaDbFileLiterals::TableStyleRecords::kCellStyleMapKey, map.get());
  ZaDbDatabaseImpl::getImpl(db)->addToRecompose(object->objectId());
}

/// A map's standard style (ids 1 title, 2 header, 3 data) into its place
/// and name; in older and DXF files the legacy values of the style win.
void placeStandardStyle(ZaCellStyle& into, const ZaCellStyle& from, const wchar_t* name, bool legacyWins) {
  const ZaCellStyle kept = into;
  into = from;
  into.name = name;
  if (!legacyWins) return;
  into.alignment = kept.alignment;
  into.contentColor = kept.contentColor;
  into.textStyleId = kept.textStyleId;
  into.textHeight = kept.textHeight;
}

/// The cell styles of the map a save for recomposition left; the entry
/// goes. False when there is none to take.
bool readCellStyleMap(ZaDbObject* object, ZaDbTableStyleImpl* s, ZaDbDictionary* dict, bool legacyWins) {
  if (!g_mapReader || !isRecomposed(object)) return false;
  const ZaDbObjectId id = dict->getAt(ZaDbFileLiterals::TableStyleRecords::kCellStyleMapKey);
  ZaSmartPtr<ZaDbObject> map = id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(ZaDb::kForWrite);
  ZaArray<ZaCellStyle> styles;
  if (!map || !g_mapReader(map.get(), styles)) return false;
  s->cellStyles.setLogicalLength(3);
  for (const ZaCellStyle& style : styles) {
    namespace L = ZaDbFileLiterals;
    if (style.cellStyleId == 1) placeStandardStyle(s->cellStyles[1], style, L::kCellStyleTitle, legacyWins);
    else if (style.cellStyleId == 2) placeStandardStyle(s->cellStyles[2], style, L::kCellStyleHeader, legacyWins);
    else if (style.cellStyleId == 3) placeStandardStyle(s->cellStyles[0], style, L::kCellStyleData, legacyWins);
    else s->cellStyles.append(style);
  }
  dict->remove(ZaDbFileLiterals::TableStyleRecords::kCellStyleMapKey);
  map->erase(true);
  return true;
}
}  // namespace zadb_tsconvert

void ZaDbTableStyleImpl::setCellStyleMapHooks(CellStyleMapMaker maker, CellStyleMapReader reader) {
  zadb_tsconvert::g_mapMaker = maker;
  zadb_tsconvert::g_mapReader = reader;
}

void ZaDbTableStyleImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace zadb_tsconvert;
  if (dropFromFile(object, saveType, version)) return removeFromOwner(object);
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
  ZaDbTableStyle::parkTemplate(object, saveType, version);
  // A style read from a file and never composed keeps its legacy values
  // and records as read.
  const ZaDbStub* stub = object->objectId();
  if (stub && !stub->hasFlag(ZaDbStub::kStubComposed)) return;
  std::int32_t& flags = tableCellStyle.cellFlags;
  flags = flowDirection != 0 ? flags | kFlowBottomToTop : flags & ~kFlowBottomToTop;
  if (version <= ZaDb::kDHL_1015 && saveType != ZaDb::kDwg) return;
  legacyHorzMargin = tableCellStyle.margins[1];
  legacyVertMargin = tableCellStyle.margins[0];
  if (version <= ZaDb::kDHL_1800) writeRoundTrip(object, this);
  // DWG files of R2010 on keep the cell styles in the record itself.
  if (version < ZaDb::kDHL_1024 || saveType != ZaDb::kDwg) writeCellStyleMap(object, this);
}

void ZaDbTableStyleImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace zadb_tsconvert;
  ZaDbObjectImpl::composeForLoad(object, saveType, version);
  const ZaDbObjectId dictId = object->extensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(dictId.isNull() ? nullptr : dictId.openObject(ZaDb::kForWrite).get());
  if (!dict) return correctDefaultValue(saveType, version);
  const Taken taken = readRoundTrip(object, this, dict.get());
  // Older and DXF files carry the legacy record, whose values win.
  const bool legacyWins = version < ZaDb::kDHL_2400a || saveType != ZaDb::kDwg;
  const bool mapped = readCellStyleMap(object, this, dict.get(), legacyWins) || taken == Taken::kCellStyles;
  const bool templateBack = ZaDbTableStyle::takeTemplateBack(object, dict.get());
  dict.release();
  if (mapped && legacyWins) {
    tableCellStyle.margins[0] = tableCellStyle.margins[2] = legacyVertMargin;
    tableCellStyle.margins[1] = tableCellStyle.margins[3] = legacyHorzMargin;
    tableCellStyle.margins[4] = tableCellStyle.margins[5] = 0.06;
  } else if (!mapped) {
    correctDefaultValue(saveType, version);
  }
  if (taken != Taken::kNothing || mapped || templateBack) object->releaseExtensionDictionary();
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
