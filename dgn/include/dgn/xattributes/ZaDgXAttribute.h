// Typed XAttributes: the common interface of every XAttribute kind, the
// proxy that keeps the payload of blocks nothing reads, and the factory that
// makes the object of a block from its handler id.
#pragma once

#include <cstdint>
#include <map>

#include "database/object/ZaBinaryData.h"
#include "runtime/rx/RxClass.h"

class ZaDgXAttribute : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgXAttribute);
  virtual std::uint32_t getHandlerId() const = 0;
  virtual std::uint32_t getXAttrId() const = 0;
  virtual void setXAttrId(std::uint32_t id) = 0;
  /// Parses the payload; `database` (a DGN database or null) serves kinds
  /// that resolve element ids.
  virtual void readData(const ZaBinaryData& payload, ZaRxObject* database) = 0;
  virtual void writeData(ZaBinaryData& payload) const = 0;
};
using ZaDgXAttributePtr = ZaSmartPtr<ZaDgXAttribute>;

class ZaDgProxyXAttribute : public ZaDgXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgProxyXAttribute);
  virtual void setHandlerId(std::uint32_t handlerId) = 0;
  virtual void setData(const ZaBinaryData& data) = 0;
  virtual void getData(ZaBinaryData& data) const = 0;
};

class ZaDgProxyXAttributeImpl : public ZaDgProxyXAttribute {
 public:
  std::uint32_t getHandlerId() const override { return m_handlerId; }
  std::uint32_t getXAttrId() const override { return m_xAttrId; }
  void setXAttrId(std::uint32_t id) override { m_xAttrId = id; }
  void readData(const ZaBinaryData& payload, ZaRxObject*) override { m_data = payload; }
  void writeData(ZaBinaryData& payload) const override { payload = m_data; }
  void setHandlerId(std::uint32_t handlerId) override { m_handlerId = handlerId; }
  void setData(const ZaBinaryData& data) override { m_data = data; }
  void getData(ZaBinaryData& data) const override { data = m_data; }

 private:
  std::uint32_t m_handlerId = 0;
  std::uint32_t m_xAttrId = 0;
  ZaBinaryData m_data;
};

/// Handler id to run-time class; everything else becomes a proxy.
class ZaDgXAttributeFactory {
 public:
  /// The class registered before, or null; a null class removes the id;
  /// a class not derived from ZaDgXAttribute throws
  /// ZaError(eNotThatKindOfClass).
  ZaRxClass* setHandler(std::uint32_t handlerId, ZaRxClass* cls);
  ZaRxObjectPtr createObject(std::uint32_t handlerId, std::uint32_t xAttrId, const ZaBinaryData& payload,
                             ZaRxObject* database) const;
  std::size_t handlerCount() const { return m_classes.size(); }

 private:
  std::map<std::uint32_t, ZaSmartPtr<ZaRxClass>> m_classes;
};

/// The factory of the "VN_Db" module object; throws
/// ZaError(eNotInitializedYet) while there is none.
ZaDgXAttributeFactory* zadgGetXAttributeFactory();
void zadgSetXAttributeHandler(std::uint32_t handlerId, ZaRxClass* cls);
void zadgPublishXAttributeFactory(ZaDgXAttributeFactory* factory);
