// The frame quasi variables: one per kind of framed object, and FRAME,
// which sets all but OLEFRAME at once and reads 3 once they differ.
#include <string>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/sysvars/ZaDbFrameVariables.h"
#include "sysvars/ZaDbQuasiFrames.h"
#include "database/sysvars/ZaDbQuasiVars.h"
#include "database/sysvars/ZaDbSysVarDict.h"
#include "database/sysvars/ZaDbSysVarErrors.h"
#include "database/sysvars/ZaDbSysVarValidator.h"
#include "database/object/ZaResBuf.h"

namespace zadb_qframes {
using RbPtr = ZaSmartPtr<ZaResBuf>;

// The buffer's integer width follows the variable's value type in the registry: 16 bits here, 8
// bits in int8Rb for DWFFRAME, DGNFRAME and OLEFRAME.
RbPtr int16Rb(int v) {
  RbPtr rb = ZaResBuf::newRb();
  ZaInt16_to_resbuf(std::int16_t(v), rb.get());
  return rb;
}
RbPtr int8Rb(int v) {
  RbPtr rb = ZaResBuf::newRb();
  ZaInt8_to_resbuf(std::int8_t(v), rb.get());
  return rb;
}

// Hands the value back so that it can be used inside a store expression, and a bad one throws
// before it is stored. 3 is refused as well, so the mixed state of FRAME cannot be asked for.
int checked(const wchar_t* name, int v) {
  if (v < 0 || v > 2) throw ZaError_InvalidSysvarValue(name, 0, 2);
  return v;
}

/// The variable dictionary of the named-objects dictionary; made when
/// missing and `create`.
ZaDbObjectId variableDictionary(ZaDbDatabase* db, bool create) {
  // Write access is requested only when an entry may have to be added, so a plain lookup opens the
  // dictionary for reading.
  ZaSmartPtr<ZaDbObject> nodObj = db->getNamedObjectsDictionaryId().safeOpenObject(create ? ZaDb::kForWrite : ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(nodObj.get());
  if (!nod) return {};
  ZaDbObjectId id = nod->getAt(ZaDbFileLiterals::kVariableDictionary);
  if (!id.isNull() || !create) return id;
  // The new dictionary joins the database with the named-objects dictionary as its owner before it
  // is entered under its key.
  ZaSmartPtr<ZaDbDictionary> made(new ZaDbDictionary, kZaRxObjAttach);
  db->addZaDbObject(made.get(), nod->objectId());
  return nod->setAt(ZaDbFileLiterals::kVariableDictionary, made.get());
}

// 2 is the default and is expressed by absence: a missing dictionary, a missing entry, an entry of
// another class and an empty text read as 2. A stored text "1" is parsed to 1.
int oleFrame(const ZaDbDatabase* db) {
  const ZaDbObjectId varsId = variableDictionary(const_cast<ZaDbDatabase*>(db), false);
  ZaSmartPtr<ZaDbObject> varsObj, varObj;
  if (varsId.isNull() || varsId.openObject(varsObj, ZaDb::kForRead) != eOk) return 2;
  ZaSmartPtr<ZaDbDictionary> vars = ZaDbDictionary::cast(varsObj.get());
  if (!vars || vars->getAt(L"OLEFRAME").openObject(varObj, ZaDb::kForRead) != eOk) return 2;
  ZaSmartPtr<ZaDbDictionaryVar> var = ZaDbDictionaryVar::cast(varObj.get());
  const ZaString text = var ? var->value() : ZaString();
  return text.isEmpty() ? 2 : std::stoi(std::wstring(text.c_str()));
}

// The raster frame setting as IMAGEFRAME shows it, and back (`current`
// keeps "under the image" for 1).
int imageFrameShown(int setting) {
  // Settings 1 and 2 both show as 1, so the difference is lost here and imageFrameSetting needs
  // the current setting to keep it.
  if (setting == -1 || setting == 0) return 0;
  return setting == 3 ? 2 : 1;
}
int imageFrameSetting(int shown, int current) {
  // Writing 1 keeps a current setting of 2 but turns 0 or 3 into 1. Writing 2 gives 3, which
  // imageFrameShown turns back into 2.
  if (shown == 0) return 0;
  if (shown == 2) return 3;
  return current == 2 ? 2 : 1;
}
}  // namespace zadb_qframes

namespace zadb_quasivars {
using RbPtr = ZaSmartPtr<ZaResBuf>;

RbPtr getQVar_FRAME(const ZaDbDatabase* db) { return zadb_qframes::int16Rb(db->getFRAME()); }
RbPtr getQVar_PDFFRAME(const ZaDbDatabase* db) { return zadb_qframes::int16Rb(db->getPDFFRAME()); }
RbPtr getQVar_XCLIPFRAME(const ZaDbDatabase* db) { return zadb_qframes::int16Rb(db->getXCLIPFRAME()); }
RbPtr getQVar_POINTCLOUDCLIPFRAME(const ZaDbDatabase* db) { return zadb_qframes::int16Rb(db->getPOINTCLOUDCLIPFRAME()); }
RbPtr getQVar_WIPEOUTFRAME(const ZaDbDatabase* db) { return zadb_qframes::int16Rb(db->getWIPEOUTFRAME()); }
RbPtr getQVar_DWFFRAME(const ZaDbDatabase* db) { return zadb_qframes::int8Rb(db->getDWFFRAME()); }
RbPtr getQVar_DGNFRAME(const ZaDbDatabase* db) { return zadb_qframes::int8Rb(db->getDGNFRAME()); }
// The raster variables' frame setting (the object is made when missing).
RbPtr getQVar_IMAGEFRAME(const ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbRasterVariables> vars =
      ZaDbRasterVariables::openRasterVariables(const_cast<ZaDbDatabase*>(db), ZaDb::kForRead);
  return zadb_qframes::int16Rb(vars ? zadb_qframes::imageFrameShown(vars->imageFrame()) : 1);
}

// One frame variable set on its own: FRAME no longer speaks for all.
#define ZA_DB_QFRAME_SETTER(N, T, read)                           \
  void setQVar_##N(ZaDbDatabase* db, const ZaResBuf* rb) {        \
    db->set##N(T(zadb_qframes::checked(L"" #N, rb->read())));                   \
    db->setFRAME(3);                                              \
  }
// The value is checked and stored first, so a rejected one leaves FRAME alone. Setting PDFFRAME to
// 0 while FRAME is 2 makes FRAME read 3.
ZA_DB_QFRAME_SETTER(PDFFRAME, std::int16_t, getInt16)
ZA_DB_QFRAME_SETTER(XCLIPFRAME, std::int16_t, getInt16)
ZA_DB_QFRAME_SETTER(POINTCLOUDCLIPFRAME, std::int16_t, getInt16)
ZA_DB_QFRAME_SETTER(DWFFRAME, std::int8_t, getInt8)
ZA_DB_QFRAME_SETTER(DGNFRAME, std::int8_t, getInt8)
#undef ZA_DB_QFRAME_SETTER

// The header value, mirrored into the wipeout variables' show-frame flag.
void setQVar_WIPEOUTFRAME(ZaDbDatabase* db, const ZaResBuf* rb) {
  const std::int16_t v = rb->getInt16();
  db->setWIPEOUTFRAME(v);
  db->setFRAME(3);
  ZaSmartPtr<ZaDbWipeoutVariables> vars = ZaDbWipeoutVariables::openWipeoutVariables(db, ZaDb::kForWrite);
  // The flag has two states, so 1 and 2 both turn it on and 0 turns it off.
  if (vars) vars->setShowFrame(v > 0, false);
}

// The raster variables object is opened (made when missing) before the
// value is checked.
void setQVar_IMAGEFRAME(ZaDbDatabase* db, const ZaResBuf* rb) {
  ZaSmartPtr<ZaDbRasterVariables> vars = ZaDbRasterVariables::openRasterVariables(db, ZaDb::kForWrite);
  const int current = vars ? vars->imageFrame() : 1;
  const int v = zadb_qframes::checked(L"IMAGEFRAME", rb->getInt16());
  const int setting = zadb_qframes::imageFrameSetting(v, current);
  if (vars) vars->setImageFrame(ZaDbRasterVariables::FrameSettings(setting));
  db->setFRAME(3);
}

void setQVar_FRAME(ZaDbDatabase* db, const ZaResBuf* rb) {
  // Checked before the first store, so a bad value throws while the whole group is still
  // unchanged.
  const std::int16_t v = std::int16_t(zadb_qframes::checked(L"FRAME", rb->getInt16()));
  // The plain setters are called, not the wrapped ones, so withEvent runs once, for FRAME, and not
  // again for its members.
  setQVar_IMAGEFRAME(db, rb);
  db->setDWFFRAME(std::int8_t(v));
  db->setDGNFRAME(std::int8_t(v));
  db->setPDFFRAME(v);
  db->setXCLIPFRAME(v);
  setQVar_WIPEOUTFRAME(db, rb);
  db->setPOINTCLOUDCLIPFRAME(v);
  // This must stay last, because the IMAGEFRAME and WIPEOUTFRAME setters above each put 3 into
  // FRAME. Moved up, FRAME set to 1 would read 3 although its members agree.
  db->setFRAME(v);
}

RbPtr getQVar_OLEFRAME(const ZaDbDatabase* db) { return zadb_qframes::int8Rb(zadb_qframes::oleFrame(db)); }

void setQVar_OLEFRAME(ZaDbDatabase* db, const ZaResBuf* rb) {
  const int v = zadb_qframes::checked(L"OLEFRAME", rb->getInt8());
  if (v == zadb_qframes::oleFrame(db)) return;
  // Only 0 and 1 need an entry, so only they may create the dictionary; for 2 an existing one is
  // enough.
  const ZaDbObjectId varsId = zadb_qframes::variableDictionary(db, v != 2);
  if (varsId.isNull()) return;
  ZaSmartPtr<ZaDbObject> varsObj = varsId.safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> vars = ZaDbDictionary::cast(varsObj.get());
  if (!vars) throw ZaError_NotThatKindOfClass(varsObj->isA(), ZaDbDictionary::desc());
  if (v == 2) {
    // Removing the entry is how the default is stored, since oleFrame reads a missing entry as 2.
    vars->remove(ZaString(L"OLEFRAME"));
    return;
  }
  ZaDbObjectId varId = vars->getAt(L"OLEFRAME");
  // An existing entry is reused and just gets a new value; a new one is added to the database
  // first, then entered in the dictionary.
  if (varId.isNull()) {
    ZaSmartPtr<ZaDbDictionaryVar> made(new ZaDbDictionaryVar, kZaRxObjAttach);
    db->addZaDbObject(made.get(), vars->objectId());
    varId = vars->setAt(L"OLEFRAME", made.get());
  }
  ZaSmartPtr<ZaDbObject> varObj = varId.safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionaryVar> var = ZaDbDictionaryVar::cast(varObj.get());
  // Reading takes an entry of another class as 2, but writing throws instead of replacing it.
  if (!var) throw ZaError_NotThatKindOfClass(varObj->isA(), ZaDbDictionaryVar::desc());
  var->setValue(v);
}

}  // namespace zadb_quasivars
