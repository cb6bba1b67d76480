// Typed attribute linkages: the common interface every linkage kind
// implements, the proxy that keeps the bytes of records nothing reads, and
// the factory that turns a raw record into an object by its primary id.
#pragma once

#include <cstdint>
#include <map>

#include "database/object/ZaBinaryData.h"
#include "dgn/linkage/ZaDgLinkageData.h"
#include "runtime/rx/RxClass.h"

class ZaDgAttributeLinkage : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgAttributeLinkage);
  virtual std::uint16_t getPrimaryId() const = 0;
  /// The payload: the record without its header word.
  virtual void getData(ZaBinaryData& data) const = 0;
  /// The own header; with `recompute` sized for the current payload.
  virtual ZaDgAttributeLinkageHeader getLinkageHeader(bool recompute) const = 0;
  virtual void setLinkageHeader(const ZaDgAttributeLinkageHeader& header) = 0;
};
using ZaDgAttributeLinkagePtr = ZaSmartPtr<ZaDgAttributeLinkage>;

/// A linkage kept as its bytes.
/// What a linkage class of this library holds besides its payload: the
/// header of primary id `Id`, given with its size worked out from the
/// payload when asked, and taking over the flags of a header set on it
/// (its primary id too when `TakesId`).
template <class Interface, std::uint16_t Id, bool TakesId = false>
class ZaDgLinkageImplBase : public Interface {
 public:
  ZaDgLinkageImplBase() { m_header.setPrimaryId(Id); }
  std::uint16_t getPrimaryId() const override { return Id; }
  ZaDgAttributeLinkageHeader getLinkageHeader(bool withSize) const override {
    ZaDgAttributeLinkageHeader header = m_header;
    if (withSize) {
      ZaBinaryData payload;
      this->getData(payload);
      header.setLinkageDataSize(payload.length() + ZaDgAttributeLinkageHeader::getRawDataSize());
    }
    return header;
  }
  void setLinkageHeader(const ZaDgAttributeLinkageHeader& header) override {
    if (TakesId) m_header.setPrimaryId(header.getPrimaryId());
    m_header.setInfoLinkageFlag(header.getInfoLinkageFlag());
    m_header.setModifiedFlag(header.getModifiedFlag());
  }

 protected:
  ZaDgAttributeLinkageHeader m_header;
};

class ZaDgProxyLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgProxyLinkage);
  virtual void setData(const ZaBinaryData& data) = 0;
  /// A proxy for `primaryId` with no payload and a new header.
  static ZaSmartPtr<ZaDgProxyLinkage> createObject(std::uint16_t primaryId);
};

class ZaDgProxyLinkageImpl : public ZaDgProxyLinkage {
 public:
  std::uint16_t getPrimaryId() const override { return m_primaryId; }
  void getData(ZaBinaryData& data) const override { data = m_data; }
  ZaDgAttributeLinkageHeader getLinkageHeader(bool recompute) const override;
  void setLinkageHeader(const ZaDgAttributeLinkageHeader& header) override;
  void setData(const ZaBinaryData& data) override { m_data = data; }

  void setFixedId(std::uint16_t primaryId) { m_primaryId = primaryId; }
  void setHeaderValue(std::uint32_t value) { m_header.setLinkageHeaderValue(value); }

 private:
  std::uint16_t m_primaryId = 0;
  ZaBinaryData m_data;
  ZaDgAttributeLinkageHeader m_header;
};

/// Reads one whole record; null refuses it.
using ZaDgLinkageReader = ZaDgAttributeLinkagePtr (*)(const std::uint8_t* record, std::uint32_t size);

/// Primary id to reader; everything else becomes a proxy.
class ZaDgLinkageFactory {
 public:
  /// Never null: a proxy when no reader takes the record.
  ZaDgAttributeLinkagePtr createObject(std::uint16_t primaryId, const std::uint8_t* record,
                                       std::uint32_t size) const;
  /// The reader registered before, or null; a null reader removes the id.
  ZaDgLinkageReader setHandler(std::uint16_t primaryId, ZaDgLinkageReader reader);
  std::size_t handlerCount() const { return m_readers.size(); }

 private:
  std::map<std::uint16_t, ZaDgLinkageReader> m_readers;
};

/// The factory of the "VN_Db" module object; throws
/// ZaError(eNotInitializedYet) while there is none.
ZaDgLinkageFactory* zadgGetLinkageFactory();
ZaDgLinkageReader zadgSetLinkageHandler(std::uint16_t primaryId, ZaDgLinkageReader reader);
/// Set by the module object's constructor and cleared by its destructor.
void zadgPublishLinkageFactory(ZaDgLinkageFactory* factory);
