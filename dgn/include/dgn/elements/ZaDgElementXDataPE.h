// The protocol extension through which an application keeps XData on DGN
// elements in their XData linkage.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"

class ZaDgElement;

/// Attached with `ZaRxClass::addX` to an element class by an application
/// that reads and writes XData; the module registers the class and attaches
/// no instance, so elements have no XData of their own. The reference count
/// is a plain counter and `release` never deletes: the owner keeps the
/// object alive while it stays attached.
class ZaDgElementXDataPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgElementXDataPE);
  static constexpr std::uint16_t kXDataLinkageId = 0x56E4;
  void addRef() override { ++m_refs; }
  void release() override { --m_refs; }
  int numRefs() const override { return int(m_refs); }
  /// The XData of `appName` on `element`; null here.
  virtual ZaRxObjectPtr getXData(const ZaDgElement* element, const ZaString& appName) const;
  /// Stores `data` on `element`, open for write; nothing here.
  virtual void setXData(ZaDgElement* element, const ZaRxObjectPtr& data) const;

 private:
  std::int64_t m_refs = 0;
};
