// Objects turned into proxies and proxies turned back into their objects.
#include "dwgio/proxy/ZaProxyConversion.h"

#include "runtime/rx/RxInit.h"
#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/database/ZaDbHostAppServices.h"
#include "dwgio/proxy/ZaDbProxyEntityData.h"
#include "database/object/ZaDbStubExt.h"
#include "dwgio/proxy/ZaDwgProxyFiler.h"
#include "runtime/rx/ZaError.h"
#include "database/filing/ZaFlatFiler.h"
#include "dwgio/proxy/ZaGiProxyGraphicsRecorder.h"
#include "dwgio/proxy/ZaProxyDxfFiler.h"
#include "database/object/ZaResBuf.h"

namespace zadb_proxy_conversion {
constexpr int kLastJoinedStrings = 25;
constexpr int kLastConvertible = 33;

/// The bits of `data` from `from` to `end`.
ZaBitBinaryData tailBits(const ZaBinaryData& data, std::uint64_t from, std::uint64_t end) {
  ZaBitBinaryData all;
  all.resize(data.size());
  std::copy(data.begin(), data.end(), all.begin());
  all.setBitSize(end);
  ZaStaticRxObject<ZaDwgStream> in;
  in.openR(&all);
  in.seek(std::int64_t(from), ZaDb::kSeekFromStart);
  ZaBitBinaryData tail;
  in.rdEndBits(tail);
  return tail;
}

void takeBits(const ZaBitBinaryData& bits, std::vector<std::uint8_t>& bytes, std::uint64_t& count) {
  count = bits.getBitSize();
  bytes.assign(bits.begin(), bits.begin() + std::ptrdiff_t((count + 7) / 8));
}

/// Fills the proxy data with what `object` writes after its common fields
/// (written by `common`).
template <class WriteCommon>
void fileInto(ZaProxyStuff& stuff, const ZaDbObject* object, ZaDbDatabase* db, WriteCommon common) {
  const auto version = ZaDb::DwgVersion(stuff.drawingFormat());
  ZaStaticRxObject<ZaDwgProxyFiler> filer(db, &stuff);
  ZaBitBinaryData data, strings;
  filer.openW(data, nullptr);
  common(&filer);
  const std::uint64_t start = std::uint64_t(filer.tell());
  const std::size_t commonIds = filer.typedIds().size();
  filer.close();
  data.setLogicalLength(0);
  const bool apart = version > kLastJoinedStrings;
  filer.openW(data, apart ? &strings : nullptr);
  object->dwgOutFields(&filer);
  const std::uint64_t end = std::uint64_t(filer.tell());
  const std::uint64_t stringBits = filer.getStringStreamSizeInBits();
  const std::vector<ZaDbTypedId> ids = filer.typedIds();
  filer.close();
  takeBits(tailBits(data, start, end), stuff.m_dataBits, stuff.m_dataBitCount);
  stuff.m_stringBitCount = apart ? stringBits : 0;
  stuff.m_stringBits.assign(strings.begin(), strings.begin() + std::ptrdiff_t((stuff.m_stringBitCount + 7) / 8));
  stuff.m_references.assign(ids.begin() + std::ptrdiff_t(std::min(commonIds, ids.size())), ids.end());
}

void startProxy(ZaProxyStuff& stuff, const ZaDbObject* object, ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint) {
  stuff.m_pClass = object->isA();
  stuff.m_dataVersion = std::int16_t(version);
  stuff.m_maintVersion = std::int32_t(maint);
  stuff.m_bDxfFormat = false;
}

void copyGraphics(const ZaDbEntity* entity, ZaDbProxyEntity* proxy, ZaDb::DwgVersion version) {
  std::vector<std::uint8_t> made;
  const ZaBinaryData& kept = static_cast<const ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(entity))->grData();
  if (!kept.isEmpty()) made.assign(kept.begin(), kept.end());
  else zadbCreateGrData(entity, made, version);
  zadbDwgSetProxyGraphics(proxy, made, false);
}
}  // namespace zadb_proxy_conversion

namespace ZPC = zadb_proxy_conversion;

void zadbOwnDwgFields(const ZaDbObject* object, ZaDb::DwgVersion version, ZaBitBinaryData& bits,
                      std::vector<ZaDbTypedId>* refs) {
  ZaStaticRxObject<ZaDwgProxyFiler> filer(object->database(), version, ZaDb::kMReleaseCurrent);
  ZaBitBinaryData data;
  filer.openW(data, nullptr);
  if (const auto* entity = dynamic_cast<const ZaDbEntity*>(object)) entity->ZaDbEntity::dwgOutFields(&filer);
  else object->ZaDbObject::dwgOutFields(&filer);
  const std::uint64_t start = std::uint64_t(filer.tell());
  const std::size_t commonIds = filer.typedIds().size();
  filer.close();
  data.setLogicalLength(0);
  filer.openW(data, nullptr);
  object->dwgOutFields(&filer);
  const std::uint64_t end = std::uint64_t(filer.tell());
  const std::vector<ZaDbTypedId> ids = filer.typedIds();
  filer.close();
  bits = ZPC::tailBits(data, start, end);
  if (refs) refs->assign(ids.begin() + std::ptrdiff_t(std::min(commonIds, ids.size())), ids.end());
}

ZaSmartPtr<ZaDbProxyEntity> zaEntityToProxy(const ZaDbEntity* entity, ZaDb::DwgVersion version,
                                            ZaDb::MaintReleaseVer maint) {
  if (!ZaDbProxyEntity::desc()) throw ZaError(ZaString(L"ZaDbZaDbProxyEntityis not loaded"));
  ZaSmartPtr<ZaDbProxyEntity> proxy = ZaDbProxyEntity::createObject();
  if (!proxy) throw ZaError(eNotThatKindOfClass);
  ZaProxyStuff& stuff = proxy->proxyStuff();
  // Before the class: its proxy flags may refuse property changes.
  proxy->setPropertiesFrom(entity, true);
  ZPC::startProxy(stuff, entity, version, maint);
  ZaDbDatabase* db = proxy->database() ? proxy->database() : entity->database();
  ZPC::fileInto(stuff, entity, db, [entity](ZaDbDwgFiler* f) { entity->ZaDbEntity::dwgOutFields(f); });
  if (ZaSmartPtr<ZaResBuf> xdata = entity->xData()) proxy->setXData(xdata.get());
  ZPC::copyGraphics(entity, proxy.get(), version);
  return proxy;
}

ZaSmartPtr<ZaDbProxyObject> zafcObjectToProxy(const ZaDbObject* object, ZaDb::DwgVersion version,
                                              ZaDb::MaintReleaseVer maint) {
  if (!ZaDbProxyObject::desc()) throw ZaError(ZaString(L"ZaDbZaDbProxyObjectis not loaded"));
  ZaSmartPtr<ZaDbProxyObject> proxy = ZaDbProxyObject::createObject();
  if (!proxy) throw ZaError(eNotThatKindOfClass);
  ZaProxyStuff& stuff = proxy->proxyStuff();
  ZPC::startProxy(stuff, object, version, maint);
  ZPC::fileInto(stuff, object, object->database(), [object](ZaDbDwgFiler* f) { object->ZaDbObject::dwgOutFields(f); });
  if (ZaSmartPtr<ZaResBuf> xdata = object->xData()) proxy->setXData(xdata.get());
  return proxy;
}

// ----- Back to the original class -----

namespace zadb_proxy_conversion {
/// The common part of the proxy copied onto the new object.
void copyCommon(ZaDbObject* proxy, ZaDbObject* made) {
  ZaSmartPtr<ZaDbDwgFiler> copy = zadbCreateCopyFiler(proxy->database());
  auto* proxyEntity = dynamic_cast<ZaDbEntity*>(proxy);
  auto* madeEntity = dynamic_cast<ZaDbEntity*>(made);
  if (proxyEntity && !madeEntity) throw ZaError(eNotThatKindOfClass);
  if (proxyEntity) proxyEntity->ZaDbEntity::dwgOutFields(copy.get());
  else proxy->ZaDbObject::dwgOutFields(copy.get());
  copy->seek(0, ZaDb::kSeekFromStart);
  if (madeEntity) madeEntity->ZaDbEntity::dwgInFields(copy.get());
  else made->ZaDbObject::dwgInFields(copy.get());
}

/// The stored items read by the new object; extended data stored after
/// them joins the new object's own (stored groups win).
void convertDxfData(ZaDbObject* proxy, ZaProxyStuff& stuff, ZaDbObject* made) {
  copyCommon(proxy, made);
  ZaStaticRxObject<ZaProxy2OrigDxfFiler> stored;
  stored.openR(proxy->database(), &stuff);
  try {
    const ZaResult result = made->dxfInFields(&stored);
    if (result != eOk) throw ZaError(result);
    proxy->handOverTo(made, true, true);
    if (stored.atExtendedData()) {
      ZaSmartPtr<ZaResBuf> own = made->xData();
      ZaDbSystemInternals::getImpl(made)->dxfInXData(&stored, true);
      if (own) {
        ZaSmartPtr<ZaResBuf> read = made->xData();
        made->setXData(own.get());
        if (read) made->setXData(read.get());
      }
    }
  } catch (...) {
    stored.close();
    throw;
  }
  stored.close();
}

/// The stored bits written as the original class writes them, then read by
/// the new object.
void convertDwgData(ZaDbObject* proxy, ZaProxyStuff& stuff, ZaDbObject* made) {
  ZaStaticRxObject<ZaDwgProxyFiler> filer(proxy->database(), &stuff);
  ZaBitBinaryData bits;
  filer.openW(bits, nullptr);
  stuff.adjustProxyForSave(&filer);
  proxy->dwgOutFields(&filer);
  filer.close();
  proxy->handOverTo(made, true, true);
  ZaBitBinaryData strings;
  strings.resize(ZaBinaryData::size_type(stuff.m_stringBits.size()));
  std::copy(stuff.m_stringBits.begin(), stuff.m_stringBits.end(), strings.begin());
  strings.setBitSize(stuff.m_stringBitCount);
  filer.openR(&bits, &strings);
  const ZaResult result = made->dwgInFields(&filer);
  filer.close();
  if (result != eOk) throw ZaError(result);
}

void convertGraphics(ZaProxyStuff& stuff, ZaDbObject* made) {
  auto* entity = dynamic_cast<ZaDbEntity*>(made);
  if (!entity) return;
  ZaDbProxyEntityData::applyTo(entity);
  ZaDbEntityImpl* proxyImpl = stuff.getEntityImpl();
  const ZaBinaryData& graphics = proxyImpl->grData();
  if (graphics.isEmpty()) return;
  auto* madeImpl = static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(entity));
  std::uint8_t* buffer = madeImpl->getGrDataBuffer(std::uint32_t(graphics.size()));
  if (buffer) std::copy(graphics.begin(), graphics.end(), buffer);
}

/// Whether the proxy of a class may go when it cannot be restored: built-in
/// classes (with a DWG type), scales and materials.
bool removable(const ZaString& className) {
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  ZaRxClass* cls = classes ? ZaRxClass::cast(classes->getAt(className).get()).get() : nullptr;
  if (cls && zaDbDwgClassMap()->dwgType(cls) != 0) return true;
  return className == L"AcDbScale" || className == L"AcDbMaterial";
}

/// Reports a failed conversion; whether the proxy is to be removed.
bool reportFailure(ZaDbObject* proxy, const ZaString& className, ZaDbFilerController* controller, ZaResult code) {
  ZaString text;
  text.format(L"Can't restore %ls from Proxy", className.c_str());
  const bool remove = removable(className);
  ZaAuditInfo* audit = controller ? controller->getAuditInfo() : nullptr;
  if (!audit) {
    ZaDbDatabase* db = proxy->database();
    if (db && db->appServices()) db->appServices()->warning(text);
    return remove;
  }
  audit->printError(proxy, text, L"Invalid", remove ? L"Removed" : L"Skip");
  audit->errorsFound(1);
  if (!audit->fixErrors()) return remove;
  audit->errorsFixed(1);
  return remove || code == eDeleteEntity;
}

ZaResult convert(ZaDbObject* proxy, ZaProxyStuff& stuff, ZaDbObject* made, ZaDbFilerController* controller) {
  const ZaString className = stuff.m_pClass->name();
  const ZaDbObjectId id = proxy->objectId();
  try {
    if (stuff.m_bDxfFormat) convertDxfData(proxy, stuff, made);
    else convertDwgData(proxy, stuff, made);
    convertGraphics(stuff, made);
    return eOk;
  } catch (const ZaError& e) {
    if (!proxy->objectId().isValid() && made->objectId() == id) made->handOverTo(proxy, true, true);
    if (!reportFailure(proxy, className, controller, e.code())) return eOk;
    static_cast<ZaDbStubExt*>(static_cast<ZaDbStub*>(id))->erasePermanently();
    return eObjectToBeDeleted;
  }
}
}  // namespace zadb_proxy_conversion

ZaResult turnToOriginalObject(ZaDbObject* object, ZaDbFilerController* controller) {
  ZaProxyStuff* stuff = zadbProxyStuffOf(object);
  if (!stuff || stuff->m_dataVersion > ZPC::kLastConvertible) return eOk;
  // Only a proxy in a database has an identity to hand over.
  if (!object->objectId().isValid()) return eOk;
  if (!stuff->m_pClass) throw ZaError(eNoClassId);
  ZaRxObjectPtr created = zarxCreateObject(stuff->m_pClass->name());
  if (!created) return eOk;
  ZaSmartPtr<ZaDbObject> made = ZaDbObject::cast(created.get());
  if (!made) throw ZaError(eNotThatKindOfClass);
  if (ZaProxyStuff* other = zadbProxyStuffOf(made.get())) {
    if (other->m_bWrapper) stuff->m_bWrapper = true;
    return eOk;
  }
  if ((dynamic_cast<ZaDbEntity*>(made.get()) != nullptr) != (stuff->getEntityImpl() != nullptr)) return eOk;
  return ZPC::convert(object, *stuff, made.get(), controller);
}
