// The dependency linkage interfaces, the element-id kind and its reader.
#include "dgn/linkage/ZaDgDependencyLinkage.h"

#include <cstring>

#include "dgn/elements/ZaDgRecordStream.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDgDependencyLinkage, ZaDgAttributeLinkage)
ZA_DEFINE_MEMBERS_EX(ZaDgDepLinkageElementId, ZaDgDependencyLinkage, L"ZaDgDepLinkageElementId",
                     ::zaRxNewObject<ZaDgDepLinkageElementIdImpl>)

namespace {
constexpr std::uint32_t kFixedBytes = 12;  // header word, app id, app value, flags, root count
constexpr std::uint32_t kRootBytes = 8;

void put16(ZaBinaryData& out, std::uint16_t v) {
  out.append(std::uint8_t(v));
  out.append(std::uint8_t(v >> 8));
}

std::uint16_t rootDataType(std::uint16_t flags) { return std::uint16_t((flags >> 10) & 0xFu); }
}  // namespace

void ZaDgDepLinkageElementIdImpl::checkIndex(std::uint32_t index) const {
  if (index >= m_roots.size()) throw ZaError_InvalidIndex();
}

std::uint64_t ZaDgDepLinkageElementIdImpl::getAt(std::uint32_t index) const {
  checkIndex(index);
  return m_roots[index];
}

void ZaDgDepLinkageElementIdImpl::setAt(std::uint32_t index, std::uint64_t id) {
  checkIndex(index);
  m_roots[index] = id;
}

void ZaDgDepLinkageElementIdImpl::deleteAt(std::uint32_t index) {
  checkIndex(index);
  m_roots.erase(m_roots.begin() + std::ptrdiff_t(index));
}

void ZaDgDepLinkageElementIdImpl::getData(ZaBinaryData& data) const {
  ZaBinaryData bytes;
  for (int i = 0; i < 4; ++i) bytes.append(0);
  put16(bytes, m_appId);
  put16(bytes, m_appValue);
  put16(bytes, m_flags);
  put16(bytes, std::uint16_t(m_roots.size()));
  for (std::uint64_t root : m_roots)
    for (int i = 0; i < 8; ++i) bytes.append(std::uint8_t(root >> (8 * i)));
  m_header.setPrimaryId(kPrimaryId);
  m_header.setLinkageDataSize(bytes.length());
  while (bytes.length() < m_header.getLinkageDataSize()) bytes.append(0);
  data.resize(bytes.length() - 4);
  std::memcpy(data.asArrayPtr(), bytes.getPtr() + 4, data.length());
}

ZaDgAttributeLinkageHeader ZaDgDepLinkageElementIdImpl::getLinkageHeader(bool recompute) const {
  if (!recompute) return m_header;
  ZaBinaryData scratch;
  getData(scratch);
  ZaDgAttributeLinkageHeader header = m_header;
  header.setLinkageDataSize(scratch.length() + ZaDgAttributeLinkageHeader::getRawDataSize());
  return header;
}

void ZaDgDepLinkageElementIdImpl::setLinkageHeader(const ZaDgAttributeLinkageHeader& header) {
  m_header.setInfoLinkageFlag(header.getInfoLinkageFlag());
  m_header.setModifiedFlag(header.getModifiedFlag());
}

bool ZaDgDepLinkageElementIdImpl::read(const std::uint8_t* bytes, std::uint32_t size) {
  if (!bytes || size < kFixedBytes) return false;
  const std::uint16_t flags = zadgLoad16(bytes + 8);
  if (rootDataType(flags) != kRootDataType) return false;
  const std::uint32_t count = zadgLoad16(bytes + 10);
  if (count > (size - kFixedBytes) / kRootBytes) return false;
  m_header.setLinkageHeaderValue(zadgLoad32(bytes));
  m_appId = zadgLoad16(bytes + 4);
  m_appValue = zadgLoad16(bytes + 6);
  m_flags = flags;
  m_roots.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) m_roots[i] = zadgLoad64(bytes + kFixedBytes + kRootBytes * i);
  return true;
}

ZaDgAttributeLinkagePtr zadgReadDependencyLinkage(const std::uint8_t* record, std::uint32_t size) {
  if (!record || size < kFixedBytes) return ZaDgAttributeLinkagePtr();
  if (rootDataType(zadgLoad16(record + 8)) != ZaDgDepLinkageElementIdImpl::kRootDataType) return ZaDgAttributeLinkagePtr();
  ZaSmartPtr<ZaDgDepLinkageElementIdImpl> linkage = ZaRxObjectImpl<ZaDgDepLinkageElementIdImpl>::createObject();
  if (!linkage->read(record, size)) return ZaDgAttributeLinkagePtr();
  return ZaDgAttributeLinkagePtr(linkage.get());
}
