// The raw XAttributes of one element: the stored block (handler id,
// XAttribute id, payload) and the set that holds every block of an element,
// with its stored form and the rules that hand out XAttribute ids.
#pragma once

#include <cstdint>
#include <map>

#include "database/object/ZaBinaryData.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaResult.h"
#include "runtime/rx/RxClass.h"

/// One XAttribute block as stored.
class ZaDgXAttributeData {
 public:
  ZaDgXAttributeData() = default;
  ZaDgXAttributeData(std::uint32_t handlerId, std::uint32_t xAttrId, const ZaBinaryData& payload)
      : m_handlerId(handlerId), m_xAttrId(xAttrId), m_data(payload) {}

  /// Reads one block; a size beyond the remaining bytes throws
  /// ZaError(eEndOfFile) before anything is allocated.
  void read(ZaDgRecordReader& in);
  void write(ZaDgRecordWriter& out) const;
  void process() {}
  /// Inflates a zlib stream into `out`; eInvalidInput for no input,
  /// eOutOfMemory when it does not inflate.
  ZaResult _unzip(const std::uint8_t* bytes, std::uint32_t size, ZaBinaryData& out) const;

  std::uint32_t m_handlerId = 0;
  std::uint32_t m_xAttrId = 0;
  bool m_flag = false;
  std::uint32_t m_extra = 0;
  ZaBinaryData m_data;
};

/// Every XAttribute block of one element, in stored order.
class ZaDgXAttributeSet : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgXAttributeSet);

  /// Replaces header and blocks by the stored set at the reader's position
  /// and leaves the reader just past the set (by its length word). Counts,
  /// sizes and the length are checked against the bytes that remain.
  void read(ZaDgRecordReader& in);
  void write(ZaDgRecordWriter& out) const;
  /// Appends a copy; an XAttribute id of 0 gets the next free id.
  void addXAttributeData(const ZaDgXAttributeData& block);
  void removeXAttributeData(std::uint32_t handlerId);
  void removeAllXAttributeData() { m_blocks.clear(); }
  void dropAttributeIds(std::uint32_t handlerId) { m_idCache.erase(handlerId); }
  std::uint32_t getAvailableAttributeId(std::uint32_t handlerId) const;
  void registerBusyAttributeId(std::uint32_t handlerId, std::uint32_t xAttrId);
  bool hasHandler(std::uint32_t handlerId) const;

  ZaArray<ZaDgXAttributeData>& blocks() { return m_blocks; }
  const ZaArray<ZaDgXAttributeData>& blocks() const { return m_blocks; }
  std::uint64_t elementHandle() const { return m_handle; }
  void setElementHandle(std::uint64_t handle) { m_handle = handle; }

 private:
  std::uint32_t m_leading = 0xA11B;
  std::uint32_t m_third = 0xAA;
  std::uint32_t m_fourth = 0;
  std::uint64_t m_handle = 0;
  ZaArray<ZaDgXAttributeData> m_blocks;
  std::map<std::uint32_t, std::uint32_t> m_idCache;
};
using ZaDgXAttributeSetPtr = ZaSmartPtr<ZaDgXAttributeSet>;
