// The round trip of proxies through R14 and older files: what a proxy of
// later data keeps of its class and version in extended data while it is
// saved as a wrapper, and takes back when read.
#include "dwgio/proxy/ZaProxyStuff.h"

#include "database/filing/ZaDbClassList.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "database/entity/ZaDbUtils.h"
#include "database/object/ZaResBuf.h"

namespace zadb_proxy_roundtrip {

namespace W = ZaDbFileLiterals::ProxyWrapper;
/// The last version whose files have no proxies of their own kind.
constexpr int kLastWrappedVersion = ZaDb::kDHL_1014;

ZaSmartPtr<ZaResBuf> item(int code) { return ZaResBuf::newRb(code); }

/// The four items: section name, class number, version word, DXF form.
ZaSmartPtr<ZaResBuf> roundTripItems(std::int32_t classNumber, std::int32_t versionWord, bool dxfForm) {
  ZaSmartPtr<ZaResBuf> head = item(1000);
  head->setString(ZaDbFileLiterals::ProxyRoundTrip::kSection);
  ZaSmartPtr<ZaResBuf> number = head->setNext(item(1071).get());
  number->setInt32(classNumber);
  ZaSmartPtr<ZaResBuf> version = number->setNext(item(1071).get());
  version->setInt32(versionWord);
  version->setNext(item(1070).get())->setInt16(dxfForm ? 1 : 0);
  return head;
}

bool isWrapperName(const ZaRxClass* cls) {
  if (!cls) return false;
  const ZaString name = cls->name();
  for (const wchar_t* wrapper : {W::kEntityWrapperClass, W::kObjectWrapperClass, W::kZombieEntityClass,
                                 W::kZombieObjectClass})
    if (name.iCompare(wrapper) == 0) return true;
  return false;
}

/// The round-trip section of an "ACAD" chain: the item before it (its
/// items follow) or null when the chain has no whole section.
ZaSmartPtr<ZaResBuf> itemBeforeSection(const ZaSmartPtr<ZaResBuf>& chain) {
  for (ZaSmartPtr<ZaResBuf> before = chain; before && before->next(); before = before->next()) {
    ZaSmartPtr<ZaResBuf> rb = before->next();
    if (rb->restype() != 1000 || rb->getString() != ZaDbFileLiterals::ProxyRoundTrip::kSection) continue;
    ZaSmartPtr<ZaResBuf> number = rb->next();
    ZaSmartPtr<ZaResBuf> version = number ? number->next() : ZaSmartPtr<ZaResBuf>();
    ZaSmartPtr<ZaResBuf> form = version ? version->next() : ZaSmartPtr<ZaResBuf>();
    if (number && number->restype() == 1071 && version && version->restype() == 1071 && form && form->restype() == 1070)
      return before;
    return ZaSmartPtr<ZaResBuf>();
  }
  return ZaSmartPtr<ZaResBuf>();
}

}  // namespace zadb_proxy_roundtrip

void ZaProxyStuff::trackProxyClass(ZaDbDatabase* db) const {
  if (!db || !m_pClass) return;
  if (zaDbGetClassAt(db, m_pClass->name())) return;
  zaDbAppendClass(db, m_pClass.get(), false);
}

void ZaProxyStuff::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace zadb_proxy_roundtrip;
  ZaDbDatabase* db = object->database();
  if (db && m_dataVersion > version && version <= kLastWrappedVersion && !m_bWrapper) {
    const int number = m_pClass ? ZaDbDatabaseImpl::getImpl(db)->classList().classNumber(m_pClass->name()) : 0;
    const std::int32_t versionWord = std::int32_t((std::uint32_t(m_maintVersion) << 16) | std::uint16_t(m_dataVersion));
    ZaDbUtils::appendZevuXData(object, roundTripItems(std::int16_t(number), versionWord, m_bDxfFormat).get());
    setWrapperClass();
    trackProxyClass(db);
  }
  for (const ZaDbTypedId& ref : m_references) {
    if (!(ref.kind & 0x2) || ref.id.isNull() || ref.id.isErased()) continue;
    ZaSmartPtr<ZaDbObject> owned;
    if (ref.id.openObject(owned, ZaDb::kForWrite) != eOk) continue;
    ZaDbSystemInternals::getImpl(owned.get())->decomposeForSave(owned.get(), saveType, version);
  }
}

/// Takes the class, version and form back from the round-trip section and
/// cuts the section out of the extended data; false without one.
bool ZaProxyStuff::restoreRoundTrip(ZaDbObject* object) {
  using namespace zadb_proxy_roundtrip;
  ZaDbDatabase* db = object->database();
  ZaSmartPtr<ZaResBuf> chain = object->xData(ZaDbFileLiterals::kRegAppAcad);
  ZaSmartPtr<ZaResBuf> before = chain ? itemBeforeSection(chain) : ZaSmartPtr<ZaResBuf>();
  if (!db || !before) return false;
  ZaSmartPtr<ZaResBuf> number = before->next()->next();
  ZaSmartPtr<ZaResBuf> version = number->next();
  ZaSmartPtr<ZaResBuf> form = version->next();
  ZaSmartPtr<ZaRxClass> cls = zaDbClassAt(db, std::uint16_t(number->getInt32()));
  if (!cls) return false;
  m_pClass = cls;
  m_dataVersion = std::int16_t(version->getInt32() & 0xFFFF);
  m_maintVersion = std::int32_t(std::uint32_t(version->getInt32()) >> 16);
  m_bDxfFormat = form->getInt16() != 0;
  m_bWrapper = m_bDxfZombie = false;
  before->setNext(form->next().get());
  ZaDbSystemInternals::getImpl(object)->setFlag(ZaDbObjectImpl::kModifiedItself, true);
  // An application with nothing left loses its extended data.
  object->setXData(chain.get());
  return true;
}

void ZaProxyStuff::composeForLoad(ZaDbObject* object, ZaDb::SaveType, ZaDb::DwgVersion version) {
  using namespace zadb_proxy_roundtrip;
  if (m_bWrapper || m_bDxfZombie || isWrapperName(m_pClass.get())) restoreRoundTrip(object);
  if (version <= kLastWrappedVersion) splitJoinedStrings(ZaDb::kDHL_1800);
}

// ----- The proxies' implementations -----

void ZaDbProxyObjectImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  const ZaDbStub* stub = objectId();
  if (stub && stub->hasFlag(ZaDbStub::kStubSaveReached)) return;
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
  ZaProxyStuff::decomposeForSave(object, saveType, version);
}

void ZaDbProxyObjectImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbObjectImpl::composeForLoad(object, saveType, version);
  ZaProxyStuff::composeForLoad(object, saveType, version);
}

void ZaDbProxyEntityImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  const ZaDbStub* stub = objectId();
  if (stub && stub->hasFlag(ZaDbStub::kStubSaveReached)) return;
  ZaDbEntityImpl::decomposeForSave(object, saveType, version);
  // Files before R13 hold no proxies: the graphics' entities take its place.
  if (version <= ZaDb::kDHL_1011) {
    ZaDbEntityImpl::BreakToBlock(ZaDbEntity::cast(object), version, true);
    return;
  }
  ZaProxyStuff::decomposeForSave(object, saveType, version);
}

void ZaDbProxyEntityImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbEntityImpl::composeForLoad(object, saveType, version);
  ZaProxyStuff::composeForLoad(object, saveType, version);
}
