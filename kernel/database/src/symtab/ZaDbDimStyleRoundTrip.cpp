// Dimension style variables that older records have no field for come
// back after such a file has been read: from the extended data R2000 and
// R2004 files carry them in, one application per variable (a 1070 marker,
// then the value), and from the sections of the round-trip xrecord.
#include "database/object/ZaCmColor.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"

namespace ZaDbDimStyleRoundTripDetail {
namespace L = ZaDbFileLiterals;

struct Item {
  const wchar_t* app;
  int marker;
  int code;       // the dimension variable
  int valueType;  // 1070, 1040 or 1005
};
constexpr Item kItems[] = {
    {L::kRtExtFixedApp, 383, 290, 1070},    {L::kRtExtLengthApp, 378, 49, 1040},
    {L::kRtJogAngleApp, 384, 50, 1040},     {L::kRtArcSymbolApp, 379, 90, 1070},
    {L::kRtDimLinetypeApp, 380, 345, 1005}, {L::kRtExt1LinetypeApp, 381, 346, 1005},
    {L::kRtExt2LinetypeApp, 382, 347, 1005},
};
constexpr int kFillCode = 69, kFillMarker = 376, kFillColorMarker = 377;

void setVar(ZaDimensionInfo& vars, int code, const ZaDbDimVarValue& value) {
  if (const ZaDbDimVarDesc* desc = zaDbDimVarByCode(code)) desc->set(vars, value);
}

void removeChain(ZaDbObject* object, const wchar_t* app) {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(app);
  object->setXData(head.get());
}

/// Reads one item by position into the variables, then removes its data.
void readItem(ZaDbObject* object, ZaDimensionInfo& vars, const Item& item) {
  ZaSmartPtr<ZaResBuf> head = object->xData(item.app);
  if (!head) return;
  ZaSmartPtr<ZaResBuf> marker = head->next();
  ZaSmartPtr<ZaResBuf> value = marker ? marker->next() : ZaSmartPtr<ZaResBuf>();
  ZaDbDatabase* db = object->database();
  if (marker && marker->restype() == 1070 && marker->getInt16() == item.marker && value &&
      value->restype() == item.valueType && (item.valueType != 1005 || db)) {
    ZaDbDimVarValue v;
    if (item.valueType == 1040) v.d = value->getDouble();
    else if (item.valueType == 1005) v.id = db->getZaDbObjectId(value->getHandle());
    else v.i = item.code == 290 ? (value->getInt16() != 0) : value->getInt16();
    setVar(vars, item.code, v);
  }
  removeChain(object, item.app);
}

/// The colour of the fill colour block: the packed value in its third
/// 32-bit word.
bool blockColor(const ZaBinaryData& bytes, ZaCmColor& color) {
  if (bytes.length() < 12) return false;
  std::uint32_t packed = 0;
  for (int i = 0; i < 4; ++i) packed |= std::uint32_t(bytes[8 + i]) << (8 * i);
  color.setColor(packed);
  return true;
}

/// The text fill walks its groups; a marker without its value leaves the
/// data in place.
void readTextFill(ZaDbObject* object, ZaDimensionInfo& vars) {
  ZaSmartPtr<ZaResBuf> head = object->xData(L::kRtTextFillApp);
  if (!head) return;
  for (ZaSmartPtr<ZaResBuf> rb = head->next(); rb; rb = rb->next()) {
    if (rb->restype() != 1070 || (rb->getInt16() != kFillMarker && rb->getInt16() != kFillColorMarker)) continue;
    const int marker = rb->getInt16();
    rb = rb->next();
    if (!rb) return;
    ZaDbDimVarValue v;
    if (marker == kFillMarker && rb->restype() == 1070) {
      v.i = rb->getInt16();
      setVar(vars, kFillCode, v);
    } else if (marker == kFillColorMarker && rb->restype() == 1004) {
      ZaCmColor color;
      if (blockColor(rb->getBinaryChunk(), color)) vars.setDimtfillclr(color);
    }
  }
  removeChain(object, L::kRtTextFillApp);
}

/// The round-trip xrecord's sections read and removed; true when the R14
/// section was read whole.
bool takeXrecordSections(ZaDbObject* object, ZaDbDimStyleTableRecordImpl& impl) {
  if (object->extensionDictionary().isNull()) return false;
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(object->extensionDictionary().openObject(ZaDb::kForWrite).get());
  if (!dict) return false;
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(dict->getAt(L::kRoundTripXrecord, ZaDb::kForWrite).get());
  bool r14Read = false;
  if (xrec) {
    ZaSmartPtr<ZaResBuf> chain = xrec->rbChain(object->database());
    r14Read = impl.takeRoundTripSections(chain);
    if (chain) {
      xrec->setFromRbChain(chain.get(), object->database());
    } else {
      xrec->erase();
      dict->remove(L::kRoundTripXrecord);
    }
  }
  xrec = ZaSmartPtr<ZaDbXrecord>();
  dict = ZaSmartPtr<ZaDbDictionary>();
  object->releaseExtensionDictionary();
  return r14Read;
}

/// R14 and older files without the R2000 section: the leader arrow is the
/// dimension's arrow; R12 files take the units from LUNITS.
void deriveOldFileVars(ZaDimensionInfo& vars, ZaDbDatabase* db, ZaDb::DwgVersion version) {
  vars.setDimldrblk(vars.dimblk().isNull() ? vars.dimblk1() : vars.dimblk());
  if (version <= ZaDb::kDHL_1009 && db) vars.setDimunit(ZaDbDatabaseImpl::getImpl(db)->getLUNITS());
}

ZaDbDimStyleTableRecordImpl::TextCoder g_textCoder = nullptr;
}  // namespace ZaDbDimStyleRoundTripDetail

void ZaDbDimStyleTableRecordImpl::setTextCoder(TextCoder coder) { ZaDbDimStyleRoundTripDetail::g_textCoder = coder; }

ZaDbDimStyleTableRecordImpl::TextCoder ZaDbDimStyleTableRecordImpl::textCoder() {
  return ZaDbDimStyleRoundTripDetail::g_textCoder;
}

void ZaDbDimStyleTableRecordImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType,
                                                 ZaDb::DwgVersion version) {
  using namespace ZaDbDimStyleRoundTripDetail;
  ZaDbSymbolTableRecordImpl::composeForLoad(object, saveType, version);
  if (objectId().isNull() || object->isErased()) return;
  if (saveType == ZaDb::kDwg && version <= ZaDb::kDHL_1800 + 1 && g_textCoder) {
    m_vars.setDimpost(g_textCoder(m_vars.dimpost(), database(), m_vars.dimtxsty()));
    m_vars.setDimapost(g_textCoder(m_vars.dimapost(), database(), m_vars.dimtxsty()));
  }
  const bool r14Read = takeXrecordSections(object, *this);
  if (!r14Read && version <= ZaDb::kDHL_1014) deriveOldFileVars(m_vars, database(), version);
  if (version > ZaDb::kDHL_1800) return;
  readTextFill(object, m_vars);
  for (const Item& item : kItems) readItem(object, m_vars, item);
}
