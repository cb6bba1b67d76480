// The linkage interface, the proxy linkage and the linkage factory.
#include "dgn/linkage/ZaDgAttributeLinkage.h"

#include <cstring>

#include "dgn/elements/ZaDgRecordStream.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDgAttributeLinkage, ZaRxObject)
ZA_DEFINE_MEMBERS_EX(ZaDgProxyLinkage, ZaDgAttributeLinkage, L"ZaDgProxyLinkage", ::zaRxNewObject<ZaDgProxyLinkageImpl>)

namespace {
ZaDgLinkageFactory* g_pZaDgLinkageFactory = nullptr;
}  // namespace

ZaSmartPtr<ZaDgProxyLinkage> ZaDgProxyLinkage::createObject(std::uint16_t primaryId) {
  ZaSmartPtr<ZaDgProxyLinkage> proxy = ZaDgProxyLinkage::cast(zaRxCreateFrom(desc()));
  if (proxy.isNull()) throw ZaError(eNotInitializedYet);
  static_cast<ZaDgProxyLinkageImpl*>(proxy.get())->setFixedId(primaryId);
  return proxy;
}

ZaDgAttributeLinkageHeader ZaDgProxyLinkageImpl::getLinkageHeader(bool recompute) const {
  ZaDgAttributeLinkageHeader header = m_header;
  header.setPrimaryId(m_primaryId);
  if (recompute) header.setLinkageDataSize(m_data.length() + ZaDgAttributeLinkageHeader::getRawDataSize());
  return header;
}

void ZaDgProxyLinkageImpl::setLinkageHeader(const ZaDgAttributeLinkageHeader& header) {
  m_header.setPrimaryId(header.getPrimaryId());
  m_header.setInfoLinkageFlag(header.getInfoLinkageFlag());
  m_header.setModifiedFlag(header.getModifiedFlag());
}

ZaDgAttributeLinkagePtr ZaDgLinkageFactory::createObject(std::uint16_t primaryId, const std::uint8_t* record,
                                                         std::uint32_t size) const {
  auto it = m_readers.find(primaryId);
  if (it != m_readers.end()) {
    ZaDgAttributeLinkagePtr typed = it->second(record, size);
    if (!typed.isNull()) return typed;
  }
  ZaSmartPtr<ZaDgProxyLinkage> proxy = ZaDgProxyLinkage::createObject(primaryId);
  auto* impl = static_cast<ZaDgProxyLinkageImpl*>(proxy.get());
  if (record && size > 4) {
    impl->setHeaderValue(zadgLoad32(record));
    ZaBinaryData payload;
    payload.resize(size - 4);
    std::memcpy(payload.asArrayPtr(), record + 4, size - 4);
    impl->setData(payload);
  }
  return ZaDgAttributeLinkagePtr(proxy.get());
}

ZaDgLinkageReader ZaDgLinkageFactory::setHandler(std::uint16_t primaryId, ZaDgLinkageReader reader) {
  auto it = m_readers.find(primaryId);
  ZaDgLinkageReader previous = it == m_readers.end() ? nullptr : it->second;
  if (!reader) {
    if (it != m_readers.end()) m_readers.erase(it);
  } else {
    m_readers[primaryId] = reader;
  }
  return previous;
}

ZaDgLinkageFactory* zadgGetLinkageFactory() {
  if (!g_pZaDgLinkageFactory) throw ZaError(eNotInitializedYet);
  return g_pZaDgLinkageFactory;
}

ZaDgLinkageReader zadgSetLinkageHandler(std::uint16_t primaryId, ZaDgLinkageReader reader) {
  return zadgGetLinkageFactory()->setHandler(primaryId, reader);
}

void zadgPublishLinkageFactory(ZaDgLinkageFactory* factory) { g_pZaDgLinkageFactory = factory; }
