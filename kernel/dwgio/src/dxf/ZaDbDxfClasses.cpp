/*
 * Carries CLASS records between raw DXF items and the database's class list. On reading, each code
 * 0 closes the record before it, and the finished ZaProxyClass is added to the list and returned
 * under its DXF name for the loader's class map. On writing, each listed class is reduced to a
 * ClassValues, so classes read from a file and registered ones go through the same record writer.
 */
#include "dwgio/dxf/ZaDbDxfClasses.h"

#include "runtime/rx/RxClass.h"
#include "database/filing/ZaDbClassList.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "dxf/ZaDxfTextCodec.h"

namespace zadxf_classes {

namespace L = ZaDbFileLiterals::Dxf;

/// One item of a CLASS record set into the record.
void setItem(ZaProxyClass& cls, const ZaDxfRawItem& item) {
  // Codes below 90 carry names, so only the codes from 90 up are parsed as numbers.
  std::int64_t number = item.code >= 90 ? zadxf::parseInt64(item.value.c_str()) : 0;
  switch (item.code) {
    case 1: cls.setDxfName(ZaString(item.value.c_str())); break;
    case 2: cls.setName(ZaString(item.value.c_str())); break;
    case 3: cls.setAppName(ZaString(item.value.c_str())); break;
    case 90: cls.setProxyFlags(std::uint32_t(number)); break;
    case 91: cls.setNumObjects(std::uint32_t(number)); break;
    case 280: cls.setWasAProxy(number != 0); break;
    case 281: cls.setAnEntity(number != 0); break;
    default: break;
  }
}

void append(ZaDbDatabase* db, const ZaSmartPtr<ZaProxyClass>& cls, ZaDbDxfClassEntries& entries) {
  // The pointer is null at the first code 0, when no record has been gathered yet. A record
  // without a class name is dropped.
  if (!cls.get() || cls->name().isEmpty()) return;
  zaDbAppendClass(db, cls.get(), false);
  // The class is looked up again by name, so the entry refers to what the list holds and not to
  // the record just built.
  if (!cls->dxfName().isEmpty()) entries.emplace_back(cls->dxfName(), zaDbGetClassAt(db, cls->name()));
}

/// The values a CLASS record carries.
struct ClassValues {
  ZaString dxfName, name, appName;
  std::uint32_t flags = 0;
  std::int32_t count = 0;
  bool wasAProxy = false;
  bool entity = false;
};

ClassValues valuesOf(const ZaRxClass& cls, int version) {
  ClassValues v{cls.dxfName(), cls.name(), cls.appName(), cls.proxyFlags(), 0, false, false};
  // A class that came from a file reports the values its record gave. For a registered class they
  // are worked out below from its references and its base classes.
  if (const ZaProxyClass* read = dynamic_cast<const ZaProxyClass*>(&cls)) {
    v.count = std::int32_t(read->numObjects());
    v.wasAProxy = read->wasAProxy();
    v.entity = read->isAnEntity();
    return v;
  }
  // The callback may replace the application name with one that suits the version being written.
  if (AppNameChangeFuncPtr callback = cls.appNameCallbackPtr()) callback(&cls, v.appName, version);
  v.count = cls.numRefs();
  v.entity = cls.isDerivedFrom(ZaDbEntity::desc());
  return v;
}

void writeRecord(ZaDbDxfFiler* filer, const ClassValues& v, int version) {
  filer->wrString(0, ZaString(L::kClassRecord));
  filer->wrString(1, v.dxfName);
  filer->wrName(2, v.name);
  filer->wrString(3, v.appName);
  // Bit 0x8000 is cleared from kDHL_1013 on, so flags of 0x8401 are written as 0x401.
  filer->wrUInt32(90, version >= ZaDb::kDHL_1013 ? v.flags & ~0x8000u : v.flags);
  if (version > ZaDb::kDHL_1015) filer->wrInt32(91, v.count);
  filer->wrUInt8(280, v.wasAProxy ? 1 : 0);
  filer->wrUInt8(281, v.entity ? 1 : 0);
}

}  // namespace zadxf_classes

ZaDbDxfClassEntries zadbDxfAddClasses(ZaDbDatabase* db, const ZaDxfRawItems& items) {
  using namespace zadxf_classes;
  ZaDbDxfClassEntries entries;
  if (!db || !ZaProxyClass::desc()) return entries;
  ZaSmartPtr<ZaProxyClass> current;
  for (const ZaDxfRawItem& item : items) {
    if (item.code == 0) {
      append(db, current, entries);
      current = ZaRxObjectImpl<ZaProxyClass>::createObject().get();
    } else if (current.get()) {
      setItem(*current, item);
    }
  }
  // No code 0 follows the last record, so it is added after the loop.
  append(db, current, entries);
  return entries;
}

void zadbDxfWriteClasses(ZaDbDatabase* db, ZaDbDxfFiler* filer) {
  using namespace zadxf_classes;
  if (!db || !filer) return;
  int version = int(filer->dwgVersion());
  ZaDbClassList& list = ZaDbDatabaseImpl::getImpl(db)->classList();
  for (std::uint32_t i = 0; i < list.numEntries(); ++i) {
    ZaSmartPtr<ZaRxClass> cls = ZaRxClass::cast(list.getAt(i).get());
    if (cls.get()) writeRecord(filer, valuesOf(*cls, version), version);
  }
}
