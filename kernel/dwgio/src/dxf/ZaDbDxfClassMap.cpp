// The reader's map from DXF record names to the classes that read them:
// the registered classes by their DXF names, the names of older files, and
// the CLASS records of the file read, which take over the names they give.
#include <strings.h>

#include <algorithm>
#include <iterator>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/entity/ZaDbBlockReference.h"
#include "dwgio/dxf/ZaDbDxfClasses.h"
#include "dwgio/dxf/ZaDbDxfLoader.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObject.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "dwgio/proxy/ZaProxyClass.h"

namespace zadxf_classmap {

bool isRealRecordName(const ZaString& name) {
  const auto& names = ZaDbFileLiterals::DxfReal::kRecordNames;
  return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name.iCompare(n) == 0; });
}

/// The registered database class of that class name, or null.
ZaRxClass* registeredObjectClass(const ZaString& className) {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  ZaRxClass* cls = classes.get() ? ZaRxClass::cast(classes->getAt(className).get()).get() : nullptr;
  return cls && cls->isDerivedFrom(ZaDbObject::desc()) ? cls : nullptr;
}

}  // namespace zadxf_classmap

ZaDbDxfLoader::ZaDbDxfLoader() {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  if (classes.get()) {
    for (ZaRxDictionaryIteratorPtr it = classes->newIterator(); !it->done(); it->next()) {
      ZaRxClass* cls = ZaRxClass::cast(it->object().get()).get();
      if (cls && !cls->dxfName().isEmpty()) setRxClass(cls->dxfName(), cls);
    }
  }
  // The arrayed insert shares the name; its records tell by their array
  // (recordClassOf).
  if (ZaDbBlockReference::desc()) setRxClass(ZaString(ZaDbFileLiterals::DxfReal::kInsert), ZaDbBlockReference::desc());
  // Names of older files are read by the class of the name they stand for.
  for (const auto& alias : ZaDbFileLiterals::DxfRecordAliases::kAliases)
    if (ZaRxClass* cls = getRxClass(ZaString(alias[1]))) setRxClass(ZaString(alias[0]), cls);
}

ZaRxClass* ZaDbDxfLoader::getRxClass(const ZaString& recordName) const {
  std::uint32_t pos = 0;
  if (!m_classMap.find(recordName, pos)) return nullptr;
  return m_classMap.items()[m_classMap.index()[pos]].getVal().get();
}

void ZaDbDxfLoader::setRxClass(const ZaString& recordName, ZaRxClass* cls) {
  m_realClasses.clear();
  m_classMap.setAt(recordName, ZaSmartPtr<ZaRxClass>(cls));
}

ZaRxObjectPtr ZaDbDxfLoader::createObject(const ZaString& recordName) const {
  ZaRxClass* cls = getRxClass(recordName);
  return cls ? cls->create() : ZaRxObjectPtr();
}

ZaRxClass* ZaDbDxfLoader::realClassOf(const std::string& recordName) {
  if (const auto known = m_realClasses.find(recordName); known != m_realClasses.end()) return known->second;
  ZaRxClass* cls = findRealClass(recordName);
  m_realClasses.emplace(recordName, cls);
  return cls;
}

ZaRxClass* ZaDbDxfLoader::findRealClass(const std::string& recordName) {
  const ZaString name(recordName.c_str());
  ZaRxClass* cls = getRxClass(name);
  if (!cls) return nullptr;
  if (dynamic_cast<ZaProxyClass*>(cls)) return classOfFileRecord(cls);
  // A registered class reads the records of its name once it gives them
  // back as read; till then they stay stand-ins.
  if (!zadxf_classmap::isRealRecordName(name) && !zadxf_classmap::isRealRecordName(cls->dxfName())) return nullptr;
  return cls->isDerivedFrom(ZaDbObject::desc()) ? cls : nullptr;
}

ZaRxClass* ZaDbDxfLoader::classOfFileRecord(ZaRxClass* record) {
  ZaRxClass* own = zadxf_classmap::registeredObjectClass(record->name());
  // Without its class the record makes proxies, once their classes are.
  if (!own) {
    const bool entity = static_cast<ZaProxyClass*>(record)->isAnEntity();
    return (entity ? ZaDbProxyEntity::desc() : ZaDbProxyObject::desc()) ? record : nullptr;
  }
  return zadxf_classmap::isRealRecordName(own->dxfName()) ? own : nullptr;
}

void ZaDbDxfLoader::mapFileClasses(const ZaDxfRawItems& items) {
  for (const auto& [dxfName, entry] : zadbDxfAddClasses(database(), items))
    if (entry.get()) setRxClass(dxfName, entry.get());
}
